/*
 * Editing rules for the trunk frequency grid: typing, Enter in an in-place editor or the cell text
 * bar, leaving a cell, the Edit menu, and the store into an Image slot. Each rule works on the
 * Grid and an EditState it is given. It returns an Outcome that tells the window which editor to
 * show, where to focus, whether to lay the editor over the cell and whether the data changed.
 * Typed frequencies go through check_trunkfreq and are tested against the snapshot kept by
 * take_snapshot, so the snapshot must be current before such a write. check_grid and check_f_data
 * run before the store, which copies columns 1..3 of rows 1..200 into the slot's table.
 */
#include "core/trunk_table.h"

#include "core/entry_rules.h"
#include "core/grid.h"
#include "core/grid_input.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/table_ops.h"
#include "core/validators.h"
#include "core/values.h"

#include <QStringList>
#include <algorithm>

namespace trunktable {

// check_f_data stores the grid's columns straight into the row fields.
static_assert(kFreq == trkf::freq && kName == trkf::name && kLcn == trkf::lcn);

namespace {

// Longest name, and longest text Enter leaves in a Name or LCN cell; check_f_data also cuts stored
// names to it.
constexpr int kNameLength = 16;

// The test for "no frequency" used throughout: a cell whose text has the numeric value 0.
bool reads_zero(const QString &text) { return num::val(text) == 0; }

// Digits, point and minus: what frequency typing takes, and also what grid typing into LCN takes.
bool freq_char(int code) { return code == '-' || code == '.' || (code >= '0' && code <= '9'); }
// Codes 0..25 include Backspace (8) and Enter (13), so the editor filters let those through.
bool control_key(int code) { return code >= 0 && code <= 25; }

// Copies text of columns c1..c2, both included, from row `from` to row `to`; the row shifts below
// use it one row at a time.
void copy_row(Grid &g, int from, int to, int c1, int c2)
{
    for (int c = c1; c <= c2; ++c)
        g.set_text(to, c, g.text(from, c));
}

// The editor of a logical column opens over the cell with its text.
Outcome open_editor(EditState &st, int logical, const QString &text)
{
    Outcome o;
    o.open = logical;
    o.set_editor_text = true;
    o.editor_text = text;
    // The flags are only set here, never cleared, so opening one editor leaves the others' flags
    // as they were; close_editors and escape clear them.
    st.freq_edit = logical == kFreq || st.freq_edit;
    st.name_edit = logical == kName || st.name_edit;
    st.lcn_edit = logical == kLcn || st.lcn_edit;
    return o;
}

Outcome key_in_freq(Grid &g, EditState &st, int code, ui::Prompts &prompts)
{
    Outcome o;
    // Frequency typing turns selection-wide writing on, so later write_cell calls fill every
    // selected cell until Name or LCN typing, Delete or Cut turns it off.
    st.wide = true;
    const int row = g.row(), col = g.col();
    QString cell = g.text(row, col);
    // Backspace does not return: after the shortened text is written it goes on to open the
    // editor, since code 8 is neither a blank nor a frequency character.
    if (code == kBackspace) {
        cell.chop(1);
        write_cell(g, st, cell);
    }
    if (code == kEnter) {
        st.typing_started = false;
        // An empty or zero cell is left as it is; otherwise the trunk rule shapes the text (typed
        // "860" becomes "0860.0000"), and a declined duplicate prompt empties the cell.
        if (!reads_zero(cell)) {
            const QString v = check_trunkfreq(cell);
            write_cell(g, st, accept_frequency(g, st, v, prompts) ? v : QString());
        }
        move_down(g);
        o.place = true;
        return o;
    }
    // Any other key opens the editor; a blank only does that.
    const bool was_open = st.freq_edit;
    o = open_editor(st, kFreq, cell);
    // A blank with the Frequency editor closed only opens it; the blank is not added.
    if (code == ' ' && !was_open)
        return o;
    if (freq_char(code)) {
        // The "Empty" placeholder is cleared so it is not kept in front of the first digit.
        if (cell == QLatin1String("Empty")) {
            cell.clear();
            write_cell(g, st, cell);
        }
        st.typing_started = true;
        // A character is added only while the cell holds 9 or fewer, so typed text stops at 10
        // characters.
        if (cell.size() <= 9) {
            cell += QChar(code);
            write_cell(g, st, cell);
        }
    }
    // The editor gets the text the grid holds after the writes above.
    o.editor_text = g.text(row, col);
    return o;
}

Outcome key_in_name(Grid &g, EditState &st, int code)
{
    Outcome o;
    const int row = g.row(), col = g.col();
    QString cell = g.text(row, col);
    if (code == kBackspace) {
        cell.chop(1);
        write_cell(g, st, cell);
    }
    if (code == kEnter) {
        st.typing_started = false;
        write_cell(g, st, cell.left(kNameLength));
        move_down(g);
        o.place = true;
        return o;
    }
    const bool was_open = st.name_edit;
    o = open_editor(st, kName, cell);
    // Nothing is typed for a blank that only opens the editor, for a comma, or once the cell is
    // longer than 16 characters.
    if ((code == ' ' && !was_open) || cell.size() > kNameLength || code == ',')
        return o;
    if (code >= 32 && code <= 126 && code != '"') {
        // fill_selection puts the text into every selected cell whatever `wide` says; later writes
        // then go to the current cell alone.
        g.fill_selection(cell + QChar(code));
        st.wide = false;
        st.typing_started = true;
    }
    o.editor_text = g.text(row, col);
    return o;
}

Outcome key_in_lcn(Grid &g, EditState &st, int code)
{
    Outcome o;
    QString cell = g.text(g.row(), g.col());
    // Here Backspace returns at once and opens no editor, unlike the other columns.
    if (code == kBackspace) {
        cell.chop(1);
        write_cell(g, st, cell);
        return o;
    }
    if (code == kEnter) {
        st.typing_started = false;
        write_cell(g, st, cell.left(kNameLength));
        move_down(g);
        o.place = true;
        return o;
    }
    // A key is taken only while the cell has at most 4 characters, and only a digit, point or
    // minus.
    if (cell.size() > 4 || !freq_char(code))
        return o;
    // The first key after typing_started was cleared replaces the cell: after a mouse press on a
    // cell holding "12", typing "7" gives "7", then "3" gives "73".
    g.fill_selection(st.typing_started ? cell + QChar(code) : QString(QChar(code)));
    st.wide = false;
    st.typing_started = true;
    return o;
}

} // namespace

QString duplicate_question() { return QStringLiteral("Duplicate Frequency, Select Ok to add frequency"); }

int logical_col(const Grid &g, int col)
{
    // Reads the header text in row 0; any other header gives kNone (999), which every switch here
    // passes over.
    const QString head = g.text(0, col);
    if (head == QLatin1String("Frequency"))
        return kFreq;
    if (head == QLatin1String("Name"))
        return kName;
    if (head == QLatin1String("LCN"))
        return kLcn;
    if (head == QLatin1String("L/O"))
        return kLo;
    return kNone;
}

int getcol(const Grid &g) { return g.col() >= 1 ? logical_col(g, g.col()) : kNone; }

void write_cell(Grid &g, const EditState &st, const QString &text)
{
    if (st.wide)
        g.fill_selection(text);
    else
        g.set_text(g.row(), g.col(), text);
}

void move_down(Grid &g)
{
    // Counts from the selection's bottom row, not the current row: with rows 3..5 selected, row 6
    // in the same column becomes the one selected cell. On the last row nothing changes.
    const int next = g.bottom() + 1;
    if (next > g.rows() - 1)
        return;
    g.select(next, g.col(), next, g.col());
}

// ---- fill and store -------------------------------------------------------------

void check_grid(Grid &g)
{
    Grid::UpdateBlock block(g);
    for (int r = 1; r < g.rows(); ++r) {
        // Frequency through LCN are cleared; the L/O column (4) is kept.
        if (reads_zero(g.text(r, kFreq)))
            g.clear_range(r, kFreq, r, kLcn);
        QString name = g.text(r, kName);
        if (name.contains(QLatin1Char(',')))
            g.set_text(r, kName, name.replace(QLatin1Char(','), QLatin1Char('_')));
        const double lcn = num::val(g.text(r, kLcn));
        // The LCN becomes the text of its numeric value, so any text reading as 0, empty included,
        // ends empty.
        g.set_text(r, kLcn, lcn == 0 ? QString() : num::text(lcn));
    }
}

void check_f_data(Grid &g, Image &img, int slot)
{
    // A slot outside the Image's trunk tables is ignored; nothing is written.
    if (slot < 0 || slot >= static_cast<int>(img.trunkfreqs.size()))
        return;
    const bool lcn_shown = g.col_width(kLcn) > 0;
    auto &table = img.trunkfreqs[static_cast<size_t>(slot)];
    Grid::UpdateBlock block(g);
    // Rows 1..200 as far as the grid has them; table rows the grid lacks keep their old text.
    for (int i = 1; i <= kRows && i < g.rows(); ++i) {
        // The frequency passes through its numeric value first, then the trunk rule only when
        // positive; a zero value leaves the cell empty.
        QString f = num::text(num::val(g.text(i, kFreq)));
        if (num::val(f) > 0)
            f = check_trunkfreq(f);
        g.set_text(i, kFreq, reads_zero(f) ? QString() : f);
        g.set_text(i, kName, g.text(i, kName).left(kNameLength));
        // This runs before the fill below, so an LCN above 999 stays "0". With the LCN column
        // shown, row 7 with a frequency and no LCN gets "7".
        if (num::val(g.text(i, kLcn)) > 999)
            g.set_text(i, kLcn, QStringLiteral("0"));
        if (lcn_shown && num::val(g.text(i, kFreq)) > 0 && g.text(i, kLcn).isEmpty())
            g.set_text(i, kLcn, QString::number(i));
        // Grid column c goes to table column c; the static_assert keeps kFreq..kLcn equal to the
        // row field indices.
        for (int c = kFreq; c <= kLcn; ++c)
            table[static_cast<size_t>(i)][static_cast<size_t>(c)] = g.text(i, c);
    }
}

void remove_empty_line(Grid &g)
{
    const int last = g.rows() - 1, last_col = g.cols() - 1;
    Grid::UpdateBlock block(g);
    for (int r = 1; r <= last; ++r) {
        // r still advances after a shift, so with rows 1 and 2 empty and "851" in row 3, row 1
        // stays empty and "851" lands in row 2.
        if (!reads_zero(g.text(r, kFreq)))
            continue;
        for (int k = r; k < last; ++k)
            copy_row(g, k + 1, k, 1, last_col);
        g.clear_range(last, 1, last, last_col);
    }
}

// ---- duplicates -----------------------------------------------------------------

void take_snapshot(const Grid &g, EditState &st, int type_code)
{
    // For type code 10 the snapshot keeps what it held, so duplicate tests go on using the older
    // frequencies.
    if (type_code == 10)
        return;
    for (int i = 1; i <= kRows; ++i)
        st.snapshot[static_cast<size_t>(i)] = i < g.rows() ? g.text(i, kFreq) : QString();
}

bool is_duplicate(const Grid &g, const EditState &st, const QString &v)
{
    if (v.isEmpty())
        return false;
    const double x = num::val(v);
    // A selection-wide write covering the current column fills the selected rows itself, so those
    // rows are skipped as well as the current row.
    const bool spread = st.wide && g.left() <= g.col() && g.right() >= g.col();
    for (int i = 1; i <= kRows && i < g.rows(); ++i) {
        if (i == g.row() || (spread && i >= g.top() && i <= g.bottom()))
            continue;
        const QString &s = st.snapshot[static_cast<size_t>(i)];
        // Compared by number, so "851.0125" and "0851.0125" match.
        if (!s.isEmpty() && num::val(s) == x)
            return true;
    }
    return false;
}

bool accept_frequency(const Grid &g, const EditState &st, const QString &v, ui::Prompts &prompts)
{
    if (!is_duplicate(g, st, v))
        return true;
    return prompts.confirm(duplicate_question(), ui::Buttons::OkCancel, ui::Icon::Question, QString(), ui::Answer::Ok);
}

void mark_duplicates(Grid &g, int col)
{
    const int last = g.rows() - 1;
    for (int i = 1; i <= last; ++i) {
        // Compares trimmed text, not numbers, so "851.5" and "851.50" are not marked. Only later
        // repeats get the colour, never the first row, and no colour is cleared here.
        const QString fi = g.text(i, kFreq).trimmed();
        if (reads_zero(fi))
            continue;
        for (int j = i + 1; j <= last; ++j) {
            if (g.text(j, kFreq).isEmpty())
                continue;
            // The current row follows each non-empty later row examined, so it ends on the last
            // one.
            g.set_row(j);
            if (g.text(j, kFreq).trimmed() == fi)
                g.set_cell_color(j, col, kDuplicateColor);
        }
    }
}

// ---- typing ---------------------------------------------------------------------

Outcome grid_key_press(Grid &g, EditState &st, int code, ui::Prompts &prompts)
{
    Outcome o;
    switch (getcol(g)) {
    case kFreq:
        o = key_in_freq(g, st, code, prompts);
        break;
    case kName:
        o = key_in_name(g, st, code);
        break;
    case kLcn:
        o = key_in_lcn(g, st, code);
        break;
    default:
        break;
    }
    // modified is set for every key, also in columns that take no typing.
    o.modified = true;
    return o;
}

bool editor_accepts(int logical, int code)
{
    switch (logical) {
    case kFreq:
        return control_key(code) || freq_char(code);
    case kName:
        // The Name editor takes every key; the bar's Name box refuses commas, double quotes and
        // codes outside 32..126.
        return true;
    case kLcn:
        // The LCN editor takes digits only, while grid typing into LCN also takes a point or
        // minus.
        return control_key(code) || (code >= '0' && code <= '9');
    default:
        return false;
    }
}

bool bar_accepts(int logical, int code)
{
    switch (logical) {
    case kFreq:
        return control_key(code) || freq_char(code);
    case kName:
        return code >= 32 && code <= 126 && code != ',' && code != '"';
    case kLcn:
        return control_key(code) || (code >= '0' && code <= '9');
    default:
        return false;
    }
}

Outcome editor_enter(Grid &g, EditState &st, int logical, const QString &text, ui::Prompts &prompts)
{
    Outcome o;
    // Only the open editor's column writes. A frequency reading zero writes nothing, yet the
    // editors still close and the selection moves down.
    if (logical == kFreq && st.freq_edit && !reads_zero(text)) {
        const QString v = check_trunkfreq(text);
        if (accept_frequency(g, st, v, prompts)) {
            write_cell(g, st, v);
        } else {
            // On a declined duplicate the cell is emptied and the editor is given empty text.
            write_cell(g, st, QString());
            o.set_editor_text = true;
        }
        o.modified = true;
    } else if ((logical == kName && st.name_edit) || (logical == kLcn && st.lcn_edit)) {
        write_cell(g, st, text);
        o.modified = true;
    }
    st.close_editors();
    o.close_editors = true;
    o.grid_focus = true;
    move_down(g);
    o.place = true;
    return o;
}

bool leave_cell(Grid &g, EditState &st, int row, int col, const QString &freq, const QString &name,
                const QString &lcn)
{
    if (!st.editor_open())
        return false;
    // Text goes in only when the left cell's column matches an open editor; the Frequency editor
    // is tested first.
    if (st.freq_edit && logical_col(g, col) == kFreq)
        g.set_text(row, col, reads_zero(freq) ? QString() : check_trunkfreq(freq));
    else if (st.name_edit && logical_col(g, col) == kName)
        g.set_text(row, col, name);
    else if (st.lcn_edit && logical_col(g, col) == kLcn)
        g.set_text(row, col, lcn);
    st.close_editors();
    return true;
}

Outcome escape(EditState &st)
{
    // lcn_edit is left as it was.
    st.freq_edit = st.name_edit = false;
    Outcome o;
    o.grid_focus = true;
    return o;
}

Outcome double_click(Grid &g, EditState &st)
{
    const int lc = getcol(g);
    if (lc == kLo) {
        toggle_lo(g);
        Outcome o;
        o.modified = true;
        return o;
    }
    if (lc != kFreq && lc != kName && lc != kLcn)
        return {};
    // One selected row: the column's editor opens over the current cell with its text.
    if (g.top() == g.bottom())
        return open_editor(st, lc, g.text(g.row(), g.col()));
    // Several rows of the current column alone: with sort_toggle 0 it sorts ascending and sets 1,
    // so the next double click sorts descending. Any other selection does nothing.
    if (g.left() == g.right() && g.left() == g.col()) {
        sort_grid_column(g, g.col(), st.sort_toggle == 0 ? 1 : 2);
        st.sort_toggle = 1 - st.sort_toggle;
        Outcome o;
        o.sorted = o.modified = true;
        return o;
    }
    return {};
}

Outcome key_f2(Grid &g, EditState &st)
{
    const int lc = getcol(g);
    // F2 does nothing on LCN and L/O.
    return lc == kFreq || lc == kName ? double_click(g, st) : Outcome{};
}

void delete_cells(Grid &g, EditState &st)
{
    st.wide = false;
    tableops::delete_cells(g);
}

void tab_next(Grid &g)
{
    // A fresh walk state each time, so nothing carries over between Tab presses.
    entry::EditorState walk;
    entry::tab_next(g, walk);
}

void tab_prev(Grid &g)
{
    entry::EditorState walk;
    entry::tab_prev(g, walk);
}

// ---- cell text bar ------------------------------------------------------------------

Bar edittabel(const Grid &g)
{
    Bar b;
    // A selection running right of the current column, or column 0, keeps the bar as it is;
    // otherwise the bar shows an editable column's box and text, or no box.
    if (g.right() > g.col() || g.col() < 1)
        return b;
    b.keep = false;
    const int lc = getcol(g);
    if (lc == kFreq || lc == kName || lc == kLcn) {
        b.box = lc;
        b.text = g.text(g.row(), g.col());
    }
    return b;
}

void bar_enter(Grid &g, EditState &st, int logical, const QString &text)
{
    switch (logical) {
    case kFreq:
        // A bar frequency goes through the trunk rule with no duplicate prompt; zero text writes
        // nothing.
        if (!reads_zero(text))
            write_cell(g, st, check_trunkfreq(text));
        break;
    case kName:
        write_cell(g, st, text);
        break;
    case kLcn:
        // LCN from the bar always fills every selected cell, then turns selection-wide writing
        // off.
        g.fill_selection(text);
        st.wide = false;
        break;
    default:
        break;
    }
}

// ---- Edit menu ----------------------------------------------------------------------

QString copy_text(const Grid &g) { return tableops::copy_text(g); }

QString cut(Grid &g, EditState &st)
{
    st.wide = false;
    return tableops::cut(g);
}

void paste(Grid &g, const QString &clipboard)
{
    QString text = clipboard;
    // Clip text from a clipboard that ends its lines with LF alone.
    if (!text.contains(QLatin1Char('\r')))
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Extra rows: one per CR, less one for a closing line end; extra columns: the tab count shared
    // out over the lines. "a\tb\r\nc\td\r\n" has 2 CRs ending in CRLF, so 1 extra row, and 2 tabs
    // over 2 lines give 1 extra column: a 2 by 2 area.
    int rows = int(text.count(QLatin1Char('\r')));
    if (text.endsWith(QLatin1String("\r\n")))
        --rows;
    rows = std::max(0, rows);
    int cols = int(text.count(QLatin1Char('\t')));
    if (rows > 0)
        cols = int(num::nearest(double(cols) / (rows + 1)));

    const int row = g.row(), col = g.col();
    const int last_row = std::min(row + rows, g.rows() - 1);
    const int last_col = col + cols > g.cols() - 1 ? kLcn : col + cols;
    g.select(row, col, last_row, last_col);

    QString clean;
    clean.reserve(text.size());
    // LF and codes above 126 are dropped, so CR and tab remain as the separators handed to
    // set_clip.
    for (QChar ch : text)
        if (ch != QLatin1Char('\n') && ch.unicode() <= 126)
            clean += ch;
    if (!clean.isEmpty())
        g.set_clip(clean);
}

void paste_frequencies(Grid &g, const QString &clipboard)
{
    if (getcol(g) != kFreq)
        return;
    QString text;
    text.reserve(clipboard.size() + 1);
    for (QChar ch : clipboard) {
        const int u = ch.unicode();
        // Controls, '!' to '-' and '/' become blanks that split the text, and ':' through code 128
        // are dropped: "851.0125MHz,852.5" turns into "851.0125 852.5".
        if ((u >= 1 && u <= 31) || (u >= 33 && u <= 45) || u == 47)
            text += QLatin1Char(' ');
        else if (u < 58 || u > 128)
            text += ch;
    }
    text += QLatin1Char(' ');

    // The collection keeps text order, as a sorted list box does.
    QStringList list;
    for (const QString &token : text.split(QLatin1Char(' '))) {
        // A token needs a point and a value above 0; after trimming, values up to 136 and repeats
        // are skipped.
        if (!token.contains(QLatin1Char('.')) || num::val(token) <= 0)
            continue;
        const QString t = token.trimmed();
        if (num::val(t) <= 136 || list.contains(t))
            continue;
        // Each value goes in at its place in case-insensitive text order, not numeric order, so
        // "1000.5" comes before "851.0".
        const auto at = std::lower_bound(list.begin(), list.end(), t, [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        list.insert(at, t);
    }
    const QStringList &tones = ctcss_table();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const QString &f) {
                                  // A value equal in number to any of entries 1..50 of the tone
                                  // table is removed.
                                  for (int i = 1; i <= 50 && i < tones.size(); ++i)
                                      if (num::val(tones.at(i)) == num::val(f))
                                          return true;
                                  return false;
                              }),
               list.end());

    Grid::UpdateBlock block(g);
    // Writing starts at the current row, row 1 at least, with at most 200 values and never past
    // the grid's end; rows below the last value keep their text.
    int r = std::max(1, g.row());
    for (int k = 0; k < list.size() && k < kRows && r < g.rows(); ++k, ++r)
        g.set_text(r, kFreq, list.at(k));
}

void select_grid_lines(Grid &g) { g.select(g.row(), 1, g.row_sel(), g.cols() - 1); }

void fill_grid_down(Grid &g)
{
    Grid::UpdateBlock block(g);
    tableops::fill_down(g);
}

void clear_grid_lines(Grid &g) { tableops::clear_selected_lines(g); }

void insert_line(Grid &g)
{
    const int row = g.row(), last = g.rows() - 1, last_col = g.cols() - 1;
    // Row 0, the header, is never emptied or shifted.
    if (row < 1)
        return;
    Grid::UpdateBlock block(g);
    // Shifts from the bottom up so each row is copied before it is overwritten; the old last row
    // is lost.
    for (int r = last; r > row; --r)
        copy_row(g, r - 1, r, 1, last_col);
    g.clear_range(row, 1, row, last_col);
}

void remove_selected_lines(Grid &g)
{
    // A selection dragged upwards removes the same rows.
    if (g.row_sel() < g.row())
        g.select(g.row_sel(), g.col(), g.row(), g.col_sel());
    tableops::remove_selected_lines(g);
}

void sort_grid_column(Grid &g, int column, int order)
{
    // Any order other than 1 sorts descending.
    const bool ascending = order == 1;
    Grid::UpdateBlock block(g);
    g.select(g.row(), column, g.row_sel(), column);
    g.sort(ascending ? Grid::GenericAscending : Grid::GenericDescending);
    g.number_rows();
    if (!ascending)
        return;
    const int last = g.rows() - 1;
    // Counts the rows from row 1 down that have no frequency; with none or every row empty there
    // is nothing to move.
    int e = 0;
    while (e < last && reads_zero(g.text(e + 1, kFreq)))
        ++e;
    if (e == 0 || e == last)
        return;
    // Moves Frequency..LCN up by e rows and clears the last e; L/O does not move. With last row
    // 200 and e 3, row 4 goes to row 1, row 200 to row 197, and rows 198..200 are cleared.
    for (int r = 1; r + e <= last; ++r)
        copy_row(g, r + e, r, kFreq, kLcn);
    g.clear_range(last - e + 1, kFreq, last, kLcn);
}

void toggle_lo(Grid &g)
{
    const QString t = g.text(g.row(), g.col());
    if (t == QLatin1String("On"))
        g.set_text(g.row(), g.col(), QStringLiteral("Off"));
    else if (t == QLatin1String("Off"))
        g.set_text(g.row(), g.col(), QStringLiteral("On"));
}

} // namespace trunktable
