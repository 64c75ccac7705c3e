/*
 * Supplies the CSV Mapper's text handling: a byte-level line reader with a line limit, the line
 * rules that decide which lines become grid rows, the split of a line into cells, the clipboard
 * intake, the guessing of column targets from cell text, and grid commands for pasting, cleaning,
 * replacing and sorting. LineReader is fed raw bytes and yields Latin-1 lines. In the mapper's
 * file load, passes then filters those lines and split_line cuts them, in that order. The
 * window-position helpers check stored twip values before they are used.
 */
#include "import_export/csv_mapper_rules.h"

#include "core/grid.h"
#include "core/numtext.h"
#include "core/table_ops.h"

#include <QFile>
#include <QIODevice>

namespace csvmap {

// ---- reading -------------------------------------------------------------------

namespace {

bool kept_code(unsigned char c)
{
    // Codes 11, 12 and 30..127 are kept. Every other code except CR and LF is dropped from the
    // line without ending it.
    return c == 11 || c == 12 || (c >= 30 && c <= 127);
}

} // namespace

void LineReader::store()
{
    // An overlong line counts as skipped and is not stored, but the limit is still checked.
    if (m_overlong)
        ++m_result.skipped;
    else
        m_result.lines << QString::fromLatin1(m_line);
    m_line.clear();
    m_overlong = false;
    // Once the stored lines reach the limit, the reader stops taking bytes, so feed returns false
    // and the rest of the input is never read.
    if (m_result.lines.size() >= m_limit) {
        m_result.too_large = true;
        m_done = true;
    }
}

bool LineReader::feed(const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size && !m_done; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        // A run of CR and LF characters ends a line only once, so CR LF pairs and blank lines add
        // no empty lines.
        if (c == '\r' || c == '\n') {
            if (!m_after_break)
                store();
            m_after_break = true;
        } else if (kept_code(c)) {
            m_after_break = false;
            // Characters past kMaxLineChars are not kept; the line is only marked, and store later
            // drops it.
            if (m_line.size() < kMaxLineChars)
                m_line.append(char(c));
            else
                m_overlong = true;
        }
    }
    return !m_done;
}

ReadResult LineReader::finish()
{
    // A last line without a break is stored here, unless the limit was already reached.
    if (!m_done && (!m_line.isEmpty() || m_overlong))
        store();
    m_done = true;
    return m_result;
}

ReadResult read_lines(const QByteArray &bytes, int limit)
{
    LineReader reader(limit);
    reader.feed(bytes.constData(), bytes.size());
    return reader.finish();
}

ReadResult read_lines(QIODevice &device, int limit)
{
    LineReader reader(limit);
    // The device is read in 64 KiB chunks until it has no more data, a read fails, or the reader
    // reaches its limit.
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device.read(chunk.data(), chunk.size());
        if (n <= 0 || !reader.feed(chunk.constData(), n))
            break;
    }
    return reader.finish();
}

ReadResult read_file_lines(const QString &path, int limit)
{
    QFile f(path);
    // An empty path or a file that won't open gives a result with opened false and no lines.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        ReadResult r;
        r.opened = false;
        return r;
    }
    return read_lines(f, limit);
}

// ---- line rules ----------------------------------------------------------------

namespace {

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

QString number_mask(const QString &line)
{
    QString out = line;
    // Every character but digits, comma and point becomes a blank, so positions and the comma
    // split are kept: "1,151.8125,FM" becomes "1,151.8125,  ".
    for (QChar &c : out)
        if (!is_digit(c) && c != QLatin1Char(',') && c != QLatin1Char('.'))
            c = QLatin1Char(' ');
    return out;
}

double lead_value(const QString &field)
{
    QString num;
    bool point = false;
    // Blanks are skipped, digits and the first point are collected, and anything else ends the
    // number: "1.2.3" reads as 1.2, and "." or no digits reads as 0.
    for (QChar c : field) {
        if (c == QLatin1Char(' '))
            continue;
        if (is_digit(c)) {
            num += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            num += c;
        } else {
            break;
        }
    }
    if (num.isEmpty() || num == QLatin1String("."))
        return 0;
    return num.toDouble();
}

bool has_frequency(const QString &line)
{
    const QStringList fields = number_mask(line).split(QLatin1Char(','));
    // Field 0 is skipped, and only fields with a point count, so a bare "450" is no frequency. The
    // value must lie strictly between 25 and 1300.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString &f = fields.at(i);
        if (!f.contains(QLatin1Char('.')))
            continue;
        const double v = lead_value(f);
        if (v > 25 && v < 1300)
            return true;
    }
    return false;
}

bool has_digit_run(const QString &line, int run)
{
    int count = 0;
    for (QChar c : line) {
        count = is_digit(c) ? count + 1 : 0;
        if (count >= run)
            return true;
    }
    return false;
}

bool passes(const QString &line, const LineRules &r)
{
    if (r.comma && !line.contains(QLatin1Char(',')))
        return false;
    if (r.frequency && !has_frequency(line))
        return false;
    // The digit run is counted in the masked line, where letters and signs have become blanks.
    if (r.digits && !has_digit_run(number_mask(line), r.digit_run))
        return false;
    if (r.dash && !line.contains(QLatin1Char('-')))
        return false;
    // The string rule is ignored while its text is empty, and it matches case-sensitively.
    if (r.string && !r.text.isEmpty() && !line.contains(r.text, Qt::CaseSensitive))
        return false;
    return true;
}

// ---- splitting -----------------------------------------------------------------

QString fix_words(const QString &line)
{
    // Replaced case-sensitively in this order; ",OFF" and ",ON" also match the start of a longer
    // word.
    static const char *const pairs[][2] = {
        {",fm,", ",FM,"}, {",am,", ",AM,"}, {",wfm,", ",WFM,"}, {",OFF", ",Off"}, {",ON", ",On"},
    };
    QString out = line;
    for (const auto &p : pairs)
        out.replace(QLatin1String(p[0]), QLatin1String(p[1]), Qt::CaseSensitive);
    return out;
}

QStringList split_line(const QString &line)
{
    QStringList cells = fix_words(line).split(QLatin1Char(','));
    for (QString &cell : cells) {
        QString clean;
        clean.reserve(cell.size());
        // Double quotes and control codes 0..31 are removed from each cell; blanks stay.
        for (QChar c : cell)
            if (c != QLatin1Char('"') && c.unicode() > 31)
                clean += c;
        cell = clean;
    }
    return cells;
}

// ---- clipboard intake ----------------------------------------------------------

QStringList clip_lines(const QString &clipboard)
{
    // The appended blank and CR make sure the last line is ended. When the clipboard already ends
    // with a break, that extra line is just " " and is dropped.
    const QString text = clipboard + QStringLiteral(" \r");
    QString kept;
    kept.reserve(qMin<qsizetype>(text.size(), kClipLimit));
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Tab, codes 11, 12 and 14..31, and every code from 126 up are dropped; CR and LF are kept
        // to break the lines.
        if (u == 9 || u == 11 || u == 12 || (u >= 14 && u <= 31) || u >= 126)
            continue;
        kept += c;
        // Intake stops at kClipLimit kept characters; the text cut there still forms a last line.
        if (kept.size() >= kClipLimit)
            break;
    }
    QStringList out;
    QString line;
    auto end_line = [&] {
        if (!line.isEmpty() && line != QLatin1String(" "))
            out << line;
        line.clear();
    };
    for (QChar c : kept) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            end_line();
        else
            line += c;
    }
    end_line();
    return out;
}

QStringList clip_cells(const QString &line)
{
    QString squeezed;
    squeezed.reserve(line.size());
    // Runs of blanks shrink to one, then the line splits at its first blank into at most two
    // cells: "151.8125   Fire  Dept" gives "151.8125" and "Fire Dept". A line beginning with a
    // blank gives an empty first cell.
    for (QChar c : line)
        if (c != QLatin1Char(' ') || !squeezed.endsWith(QLatin1Char(' ')))
            squeezed += c;
    const qsizetype blank = squeezed.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {squeezed};
    return {squeezed.left(blank), tableops::trim_blanks(squeezed.mid(blank + 1))};
}

// ---- targets -------------------------------------------------------------------

const QStringList &column_targets()
{
    static const QStringList names = {
        QStringLiteral("Unknown"), QStringLiteral("Frequency (MHz)"), QStringLiteral("Trunk ID"),
        QStringLiteral("Tag/Name"), QStringLiteral("Trunk On/Off"), QStringLiteral("Trunk Frequency"),
        QStringLiteral("LockOut"), QStringLiteral("Delay On/Off"), QStringLiteral("Delay Time (Sec.)"),
        QStringLiteral("Mode"), QStringLiteral("Step"), QStringLiteral("CTCSS"), QStringLiteral("DCS"),
        QStringLiteral("Attenuator On/Off"), QStringLiteral("Beep On/Off"), QStringLiteral("Priority"),
        QStringLiteral("Record On/Off"), QStringLiteral("Subtone"),
    };
    return names;
}

int auto_target(const QString &cell)
{
    struct Word {
        const char *word;
        int target;
    };
    static const Word words[] = {
        {"FREQ", 1}, {"Frequency", 1}, {"(MHz)", 1}, {"tgid", 2}, {"ID", 2}, {"DPL", 17},
        {"PL", 17}, {"CSQ", 17}, {"TSQL", 17}, {"TONE", 17}, {"AM", 9}, {"FM", 9},
        {"NFM", 9}, {"WFM", 9}, {"Mode", 9}, {"ATT", 13}, {"TS", 10}, {"SKIP", 6},
    };
    // The first word in list order that the cell contains wins, case-sensitively: "TSQL" gives 17
    // because it is listed before "TS", which would give 10.
    for (const Word &w : words)
        if (cell.contains(QLatin1String(w.word), Qt::CaseSensitive))
            return w.target;
    return -1;
}

std::vector<int> auto_filter(const Grid &g)
{
    // Covers columns 1..min(kTargetCols, cols - 1), and entry c - 1 holds column c's target. A
    // grid of one column gives an empty list.
    const int last = qMin(kTargetCols, g.cols() - 1);
    std::vector<int> targets(qMax(last, 0), -1);
    for (int c = 1; c <= last; ++c) {
        // The first of rows 1..kAutoRows whose cell matches decides the column.
        for (int r = 1; r <= kAutoRows && r < g.rows(); ++r) {
            const int t = auto_target(g.text(r, c));
            if (t >= 0) {
                targets[c - 1] = t;
                break;
            }
        }
    }
    return targets;
}

// ---- grid editing --------------------------------------------------------------

void paste(Grid &g, const QString &clipboard)
{
    if (clipboard.isEmpty())
        return;
    // Rows are counted by CR and columns by tabs per row. "a\tb\r\nc\td\r\n" has 2 CRs plus one,
    // minus one for the final CR LF, so 2 rows; 2 tabs / 2 rows + 1 gives 2 columns.
    int rows = int(clipboard.count(QLatin1Char('\r'))) + 1;
    if (clipboard.endsWith(QLatin1String("\r\n")))
        --rows;
    rows = qMax(rows, 1);
    const int cols = int(num::nearest(double(clipboard.count(QLatin1Char('\t'))) / rows)) + 1;
    const int row = g.row(), col = g.col();
    // The selection runs from the current cell and is cut at the grid's last row and column.
    g.select(row, col, qMin(row + rows - 1, g.rows() - 1), qMin(col + cols - 1, g.cols() - 1));
    QString text = clipboard;
    // LF characters are removed before the text goes to set_clip.
    text.remove(QLatin1Char('\n'));
    if (!text.isEmpty())
        g.set_clip(text);
}

void select_all(Grid &g)
{
    // Selects every row below the header, column 0 included. A grid holding only the header row is
    // left unselected.
    if (g.rows() > 1)
        g.select(1, 0, g.rows() - 1, g.cols() - 1);
}

namespace {

bool row_empty(const Grid &g, int r)
{
    // Column 0 holds row numbers, so only columns 1 and up decide whether a row is empty.
    for (int c = 1; c < g.cols(); ++c)
        if (!g.text(r, c).isEmpty())
            return false;
    return true;
}

} // namespace

void remove_empty_lines(Grid &g, Grid &temp)
{
    const int cols = g.cols();
    std::vector<int> kept;
    for (int r = 1; r < g.rows(); ++r)
        if (!row_empty(g, r))
            kept.push_back(r);
    // When every row is empty, the grid is left as it was.
    if (kept.empty())
        return;

    {
        // The kept rows are gathered in temp first because they move up in g while being copied;
        // temp's row 0 is g's header.
        Grid::UpdateBlock tb(temp);
        temp.clear();
        temp.set_cols(cols);
        temp.set_rows(int(kept.size()) + 1);
        for (int c = 0; c < cols; ++c)
            temp.set_text(0, c, g.text(0, c));
        for (size_t i = 0; i < kept.size(); ++i)
            for (int c = 1; c < cols; ++c)
                temp.set_text(int(i) + 1, c, g.text(kept[i], c));
    }
    Grid::UpdateBlock block(g);
    // g shrinks to the header plus the kept rows, and column 0 is then renumbered.
    g.set_rows(temp.rows());
    for (int r = 0; r < temp.rows(); ++r)
        for (int c = 1; c < cols; ++c)
            g.set_text(r, c, temp.text(r, c));
    g.number_rows();
}

void add_column(Grid &g) { g.set_cols(g.cols() + 1); }

void apply(Grid &g, ApplyOption option, const QString &find, const QString &by)
{
    // With no option, or an empty find string for Replace, the function returns before the grid is
    // touched.
    if (option == ApplyOption::None || (option == ApplyOption::Replace && find.isEmpty()))
        return;
    Grid::UpdateBlock block(g);
    for (int r = g.top(); r <= g.bottom(); ++r) {
        for (int c = g.left(); c <= g.right(); ++c) {
            QString t = g.text(r, c);
            switch (option) {
            case ApplyOption::Replace: t.replace(find, by, Qt::CaseSensitive); break;
            case ApplyOption::Lower: t = t.toLower(); break;
            case ApplyOption::Upper: t = t.toUpper(); break;
            case ApplyOption::None: break;
            }
            g.set_text(r, c, t);
        }
    }
}

bool sort_column(Grid &g, bool &ascending)
{
    // Sorting needs a selection of one column and more than one row; otherwise nothing changes and
    // false is returned.
    if (g.left() != g.right() || g.top() == g.bottom())
        return false;
    Grid::UpdateBlock block(g);
    g.sort(ascending ? Grid::GenericAscending : Grid::GenericDescending);
    // The direction flips on each sort, so the next call sorts the other way.
    ascending = !ascending;
    g.number_rows();
    return true;
}

std::array<QString, 5> status_texts(const Grid &g)
{
    // Both bounds are inclusive: top 2 and bottom 5 give 4 rows.
    const int rows = g.bottom() - g.top() + 1;
    const int cols = g.right() - g.left() + 1;
    return {
        QStringLiteral("Selection: %1 Rows x %2 Cols").arg(rows).arg(cols),
        QStringLiteral("Row:%1").arg(g.row()),
        QStringLiteral("RowSel:%1").arg(g.row_sel()),
        QStringLiteral("Col:%1").arg(g.col()),
        QStringLiteral("ColSel:%1").arg(g.col_sel()),
    };
}

// ---- window position -----------------------------------------------------------

namespace {

bool stored_number(const QString &text, double *v)
{
    bool ok = false;
    *v = text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

int stored_pos(const QString &text, int screen_extent_twips)
{
    double v = 0;
    // A position must be above 0 and more than 1000 twips inside the screen extent: with 19200,
    // 18000 is kept and 18500 gives -1. The value is truncated.
    if (!stored_number(text, &v) || v <= 0 || v >= screen_extent_twips - 1000)
        return -1;
    return int(v);
}

int stored_size(const QString &text)
{
    double v = 0;
    // A size must be above 1000 and at most 1e7; any other value, or text that isn't a number,
    // gives -1.
    if (!stored_number(text, &v) || v <= 1000 || v > 1e7)
        return -1;
    return int(v);
}

} // namespace csvmap
