/*
 * Builds printable pages as lists of PrintLine, each made of items placed at 1-based text columns.
 * It covers a group's channel or trunk list and the current system's settings sheet. list_pages
 * drives both lists from a ListLayout that maps grid columns to print columns, repeats a six-line
 * header every 50 rows and adds a blank line every 10. system_sheet_pages writes one page whose
 * sections depend on the system type. plain renders a line as text by padding to each item's
 * column, and plain_pages joins those lines per page.
 */
#include "core/print_pages.h"

#include "core/appstate.h"
#include "core/column_kind.h"
#include "core/grid.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/values.h"

QString PrintLine::plain() const
{
    QString s;
    for (const PrintItem &it : items) {
        // Column 1 is position 0. When the text already reaches an item's column, a single blank
        // separates the items instead, so an overlong value pushes the rest right: "abcdefg" at
        // column 1 followed by "x" at column 5 gives "abcdefg x".
        const int at = it.column - 1;
        if (s.size() < at)
            s += QString(at - s.size(), QLatin1Char(' '));
        else if (!s.isEmpty() && s.size() >= at)
            s += QLatin1Char(' ');
        s += it.text;
    }
    // A rule line prints as four dashes, whatever its items or gap.
    return rule ? QStringLiteral("----") : s;
}

QStringList PrintDocument::plain_pages() const
{
    QStringList out;
    for (const PrintPage &p : pages) {
        QStringList lines;
        for (const PrintLine &l : p)
            lines << l.plain();
        out << lines.join(QLatin1Char('\n'));
    }
    return out;
}

namespace {

PrintLine text_line(QList<PrintItem> items) { return PrintLine{std::move(items), false, 0}; }
PrintLine text_line(const QString &t) { return text_line({PrintItem{1, t}}); }
PrintLine empty_line() { return PrintLine{}; }
PrintLine rule_line(int gap = 0) { return PrintLine{{}, true, gap}; }

QString system_line(const AppState &st)
{
    const auto &sd = st.image.sysdata[st.cur_syst];
    const int type = sys_type(sd);
    const QStringList &names = systype_names();
    // A type outside systype_names falls back to the fixed custom-plan name.
    const QString type_name = type >= 0 && type < names.size() ? names.at(type) : QStringLiteral("Mot. type 2 Custom");
    return QStringLiteral("System: ") + sd[sysf::name] + QStringLiteral(" / ") + type_name;
}

struct ListLayout
{
    QList<PrintItem> heading;
    QList<int> value_columns; // per grid column 1..n, 0 = not printed
};

PrintDocument list_pages(const AppState &st, const Grid &grid, int g, const QString &date, const ListLayout &layout,
                         bool trunk)
{
    PrintDocument doc;
    int last = 1;
    // Scans up from the bottom for the last row with a filled key column. When no row is filled,
    // only row 1 is printed.
    for (int r = grid.rows() - 1; r >= 1; --r) {
        if (!grid.text(r, kKeyCol).isEmpty()) {
            last = r;
            break;
        }
    }
    const int slot = st.cur_syst;
    // The grid's group g is stored at group index g + 1. An out-of-range slot or group prints an
    // empty group name.
    const QString group = slot >= 1 && slot < Image::kSlots && g + 1 < Image::kGroups
                              ? st.image.groupdata[slot][g + 1][grpf::name]
                              : QString();
    PrintPage page;
    for (int i = 1; i <= last; ++i) {
        // Rows 1, 51, 101 and so on start a new page with title, system, group, a blank line, the
        // heading and a rule with gap 100. The previous page is pushed first unless it is empty.
        if (i % 50 == 1) {
            if (!page.isEmpty())
                doc.pages << page;
            page.clear();
            page << text_line(print_title(st, date)) << text_line(system_line(st))
                 << text_line(QStringLiteral("Group: ") + group) << empty_line() << text_line(layout.heading) << rule_line(100);
        }
        // The label is the row number itself.
        const QString label = QString::number(i) + QStringLiteral(": ");
        const QString key = grid.text(i, kKeyCol);
        // A trunk row counts as empty when its ID text is empty, and a channel row when its
        // frequency reads as 0, so "0" or non-numeric text also prints "--".
        const bool empty = trunk ? key.isEmpty() : num::val(key) == 0;
        if (empty) {
            page << text_line({PrintItem{1, label}, PrintItem{8, QStringLiteral("--")}});
        } else {
            QList<PrintItem> items{PrintItem{1, label}};
            // Index c of value_columns stands for grid column c + 1. A 0 entry leaves that grid
            // column out of the line.
            for (int c = 0; c < layout.value_columns.size(); ++c)
                if (layout.value_columns.at(c) > 0)
                    items << PrintItem{layout.value_columns.at(c), grid.text(i, c + 1)};
            page << text_line(items);
        }
        // A blank line follows every tenth row, counted by row number.
        if (i % 10 == 0)
            page << empty_line();
    }
    // Only the start of a new page pushes the previous one, so the page in progress is pushed
    // here.
    doc.pages << page;
    return doc;
}

} // namespace

QString print_title(const AppState &st, const QString &date)
{
    return QStringLiteral("Zephyr Equipment Keeper for Duvuvo ") + st.edition.scanner_model() + QStringLiteral(" - ") + date;
}

PrintDocument channel_list_pages(const AppState &st, const Grid &grid, int g, const QString &date)
{
    ListLayout l;
    l.heading = {{7, QStringLiteral("Frequency")}, {21, QStringLiteral("Name")}, {52, QStringLiteral("L/Out")},
                 {60, QStringLiteral("CTCSS")}, {70, QStringLiteral("C L/Out")}, {79, QStringLiteral("Att")},
                 {88, QStringLiteral("Alert")}, {97, QStringLiteral("Al Lvl")}, {105, QStringLiteral("Mode")},
                 {111, QStringLiteral("Pri")}};
    // Frequency, Name, L/Out, CTCSS/DCS, Tone L/Out, ATT, Alert, Alert Level, (Step), Mode, Priority, (Comments)
    l.value_columns = {7, 21, 52, 60, 70, 79, 88, 97, 0, 105, 111, 0};
    return list_pages(st, grid, g, date, l, false);
}

PrintDocument trunk_list_pages(const AppState &st, const Grid &grid, int g, const QString &date)
{
    ListLayout l;
    l.heading = {{7, QStringLiteral("Trunk ID")}, {21, QStringLiteral("Name")}, {52, QStringLiteral("L/Out")},
                 {60, QStringLiteral("Alert")}, {69, QStringLiteral("Al.Lvl")}};
    // Trunk ID, Name, L/Out, Alert, Alert Level, (Priority), (Comments)
    l.value_columns = {7, 21, 52, 60, 68, 0, 0};
    return list_pages(st, grid, g, date, l, true);
}

PrintDocument system_sheet_pages(const AppState &st, const QString &date)
{
    const int slot = st.cur_syst;
    PrintPage p;
    // A slot outside 1 to kSlots - 1 yields one empty page.
    if (slot < 1 || slot >= Image::kSlots)
        return PrintDocument{{p}};
    const auto &sd = st.image.sysdata[slot];
    const auto &td = st.image.trsdata[slot];
    const int type = sys_type(sd);
    auto on_off = [](const QString &v, const char *on, const char *off) {
        // Only the exact text "1" counts as on; anything else, including empty text, prints the
        // off text.
        return QString::fromLatin1(v == QLatin1String("1") ? on : off);
    };
    auto section = [&] { p << empty_line() << rule_line() << empty_line(); };

    p << text_line(print_title(st, date)) << text_line(system_line(st));
    // The stored quick key is shown one lower, so "5" prints 4. An empty field or a value below 1
    // prints no line.
    if (!sd[sysf::qkey].isEmpty() && num::ival(sd[sysf::qkey]) - 1 >= 0)
        p << text_line(QStringLiteral("System quickkey: ") + QString::number(num::ival(sd[sysf::qkey]) - 1));
    p << text_line(QStringLiteral("System website: ") + sd[sysf::web_page]);
    section();
    p << text_line(QStringLiteral("Apco mode: ") + sd[sysf::apco_mode])
      << text_line(QStringLiteral("Apco Threshold: ") + sd[sysf::apco_threshold])
      << text_line(QStringLiteral("Channel delay time: ") + sd[sysf::delay])
      << text_line(QStringLiteral("System hold time: ") + sd[sysf::hold]);
    p << text_line(on_off(sd[sysf::attenuator], "Attenuator: On", "Attenuator: Off"))
      << text_line(on_off(sd[sysf::data_skip], "Dataskip: On", "Dataskip: Off"))
      << text_line(on_off(sd[sysf::lockout], "Lockout System: On", "Lockout System: Off"));
    section();
    // "0" prints ID Scan mode; any other value, including empty text, prints ID Search mode.
    p << text_line(td[trsf::id_search] == QLatin1String("0") ? QStringLiteral("ID Scan mode") : QStringLiteral("ID Search mode"));
    // Status bit and end code lines appear only for types 2 to 7. Further down, the AFS line is
    // printed only for types 8 and 9, the fleet map for 1 and 2, and the base offsets for 6 and 7.
    if (type >= 2 && type <= 7)
        p << text_line(on_off(td[trsf::status_bit], "Status bit On", "Status bit Off"))
          << text_line(on_off(td[trsf::end_code], "Endcode: detect", "Endcode: ignore"));
    p << text_line(on_off(td[trsf::icall], "Icall: On", "Icall: off"));
    if (type == 8 || type == 9)
        p << text_line(on_off(td[trsf::afs_decimal], "Ecacs format: Decimal", "Ecacs format: AFS"));
    p << text_line(on_off(td[trsf::cc_only], "Control Channel Only: On", "Control Channel Only: off"));
    if (type == 1 || type == 2) {
        section();
        p << text_line(QStringLiteral("Fleetmap: ") + td[trsf::fleet_map])
          << text_line(QStringLiteral("Custom Fleetmap: ") + td[trsf::custom_map]);
    }
    if (type == 6 || type == 7) {
        section();
        p << text_line(QStringLiteral("VHF/UHF base offset:"));
        for (int r = 0; r < trsf::kBaseRows; ++r)
            p << text_line({PrintItem{1, td[trsf::base_freq(r)]}, PrintItem{20, td[trsf::base_step(r)]},
                            PrintItem{30, td[trsf::base_offset(r)]}});
    }
    section();
    p << text_line(QStringLiteral("Trunk Frequencies:"));
    // Trunk rows 1 to 200 are printed only when their frequency is filled, with LCN, frequency and
    // name at columns 1, 10 and 30.
    for (int r = 1; r <= 200; ++r) {
        const auto &row = st.image.trunkfreqs[slot][r];
        if (!row[trkf::freq].isEmpty())
            p << text_line({PrintItem{1, row[trkf::lcn]}, PrintItem{10, row[trkf::freq]}, PrintItem{30, row[trkf::name]}});
    }
    return PrintDocument{{p}};
}
