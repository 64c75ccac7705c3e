/*
 * Three fixed column tables, one per layout class, describe each grid's data columns; table()
 * picks one by class and column() clamps the index into it, so every other function walks a layout
 * through column(). ColWidths holds a width array per layout: load_widths fills it from the
 * settings store key by key, bounds each value and then forces hidden columns to 0, and
 * save_widths, reset_widths, take_widths and apply_widths move the same arrays to the store, to
 * reset values, from a grid and to a grid. init_grid uses those widths together with the headers.
 * The remaining functions derive header-name arrays, option-button captions and the fixed entry
 * lists of the edit controls from the same tables or constants.
 */
#include "channel_editor/grid_layouts.h"

#include "core/grid.h"
#include "core/numtext.h"
#include "core/values.h"
#include "platform/settings_store.h"

namespace layouts {

namespace {

// Headers and logical ids of conventional and race columns are the same.
const ColumnDef kConv[12] = {
    {"Frequency", 1, "wf1", 1080, 1080, false},  {"Name", 2, "wf2", 1695, 1695, false},
    {"L/Out", 3, "wf3", 600, 600, false},        {"CTCSS/DCS", 4, "wf4", 1110, 1110, false},
    {"Tone L/Out", 5, "wf5", 975, 975, false},   {"ATT", 6, "wf6", 495, 495, false},
    {"Alert", 7, "wf7", 495, 495, false},        {"Alert Level", 12, "wf8", 1080, 1080, false},
    {"Step", 8, "wf9", 900, 0, true},            {"Mode", 9, "wf10", 555, 555, false},
    {"Priority", 10, "wf11", 675, 675, false},   {"Comments:", 11, "wf12", 2895, 2895, false},
};

// Grid order and logical id differ here: "Comments:" is the last grid column but has logical id 5,
// so column_names stores it at index 5, while "Alert Level" and "Priority" take ids 6 and 7.
const ColumnDef kTrunk[7] = {
    {"Trunk ID", 1, "wt1", 1080, 1080, false}, {"Name", 2, "wt2", 2160, 2160, false},
    {"L/Out", 3, "wt3", 600, 600, false},      {"Alert", 4, "wt4", 495, 495, false},
    {"Alert Level", 6, "wt5", 945, 945, false}, {"Priority", 7, "wt6", 600, 0, true},
    {"Comments:", 5, "wt7", 2890, 2895, false},
};

// Compared with kConv, this table has its own keys, different load defaults for "Frequency" (1050)
// and "Alert Level" (700), and a hidden "Name" column whose reset width is 0.
const ColumnDef kRace[12] = {
    {"Frequency", 1, "wr1", 1050, 1080, false},  {"Name", 2, "wr2", 2160, 0, true},
    {"L/Out", 3, "wr3", 600, 600, false},        {"CTCSS/DCS", 4, "wr4", 1110, 1110, false},
    {"Tone L/Out", 5, "wr5", 975, 975, false},   {"ATT", 6, "wr6", 495, 495, false},
    {"Alert", 7, "wr7", 495, 495, false},        {"Alert Level", 12, "wr8", 700, 1080, false},
    {"Step", 8, "wr9", 900, 0, true},            {"Mode", 9, "wr10", 555, 555, false},
    {"Priority", 10, "wr11", 675, 675, false},   {"Comments:", 11, "wr12", 2895, 2895, false},
};

// Only 1 and 2 select special tables; any other value, negative ones included, gets the
// conventional table, and data_columns makes the same test for 1, so the 7-entry trunk table is
// never indexed past its end.
const ColumnDef *table(int syst_class)
{
    switch (syst_class) {
    case 1:
        return kTrunk;
    case 2:
        return kRace;
    default:
        return kConv;
    }
}

int read_width(const SettingsStore &store, const ColumnDef &def)
{
    // A missing key yields the load default with a trailing "x", for example "1080x", which
    // num::val has to read through the leading number.
    const QString text = store.get_setting(QString::fromLatin1(def.key), QString::number(def.load_default) + QLatin1Char('x'));
    const double w = num::nearest(num::val(text));
    // Results of 100 or less, or above 32767, become 100, so 100 stays 100, 101 stays 101 and
    // 32768 becomes 100.
    if (w <= 100 || w > 32767)
        return 100;
    return static_cast<int>(w);
}

} // namespace

int data_columns(int syst_class) { return syst_class == 1 ? 7 : 12; }

const ColumnDef &column(int syst_class, int j)
{
    // j is clamped into 1..n before the zero-based lookup, so j = 0 gives the first column and j =
    // 20 the last one instead of reading outside the table.
    return table(syst_class)[qBound(1, j, data_columns(syst_class)) - 1];
}

// Index 0 of each array is never written by the functions here; widths live at 1..n, and the class
// mapping matches table().
std::array<int, 13> &ColWidths::of(int syst_class)
{
    return syst_class == 1 ? trunk : (syst_class == 2 ? race : conv);
}

const std::array<int, 13> &ColWidths::of(int syst_class) const
{
    return syst_class == 1 ? trunk : (syst_class == 2 ? race : conv);
}

void zero_hidden(ColWidths &w)
{
    // Indices past a layout's column count (trunk 8..12) are left untouched.
    for (int cls = 0; cls <= 2; ++cls)
        for (int j = 1; j <= data_columns(cls); ++j)
            if (column(cls, j).hidden)
                w.of(cls)[j] = 0;
}

void load_widths(const SettingsStore &store, ColWidths &w)
{
    for (int cls : {0, 1, 2})
        for (int j = 1; j <= data_columns(cls); ++j)
            w.of(cls)[j] = read_width(store, column(cls, j));
    // Hidden columns are read from the store like the others, then overwritten with 0 here, so a
    // stored nonzero width never reaches the table.
    zero_hidden(w);
}

void save_widths(SettingsStore &store, const ColWidths &w)
{
    // The values are written as plain numbers with no trailing "x", including the zeros of hidden
    // columns.
    for (int cls : {0, 2, 1})
        for (int j = 1; j <= data_columns(cls); ++j)
            store.save_setting(QString::fromLatin1(column(cls, j).key), QString::number(w.of(cls)[j]));
}

void reset_widths(ColWidths &w, int syst_class)
{
    // Every hidden column in the three tables has reset width 0, so a reset keeps them at 0.
    for (int j = 1; j <= data_columns(syst_class); ++j)
        w.of(syst_class)[j] = column(syst_class, j).reset_width;
}

void take_widths(ColWidths &w, int syst_class, const Grid &grid)
{
    for (int j = 1; j <= data_columns(syst_class); ++j)
        w.of(syst_class)[j] = column(syst_class, j).hidden ? 0 : grid.col_width(j);
}

void apply_widths(Grid &grid, int syst_class, const ColWidths &w)
{
    for (int j = 1; j <= data_columns(syst_class); ++j)
        grid.set_col_width(j, column(syst_class, j).hidden ? 0 : w.of(syst_class)[j]);
}

void init_grid(Grid &grid, int syst_class, const ColWidths &w)
{
    // The block is held for the whole function, so the header texts, both width changes and the
    // row numbering all happen inside it.
    Grid::UpdateBlock block(grid);
    for (int j = 1; j <= data_columns(syst_class); ++j)
        grid.set_text(0, j, QString::fromLatin1(column(syst_class, j).header));
    grid.set_col_width(0, kNumberColumnWidth);
    apply_widths(grid, syst_class, w);
    // Column 0 gets its width first and its numbers last; the data cells and the row count are not
    // touched.
    grid.number_rows();
}

ColumnNames column_names(int syst_class)
{
    ColumnNames names;
    for (int j = 1; j <= data_columns(syst_class); ++j) {
        const ColumnDef &d = column(syst_class, j);
        // The array is indexed by logical id, not by grid column; ids the layout lacks stay empty,
        // so trunk leaves 8..12 empty.
        names[d.logical] = QString::fromLatin1(d.header);
    }
    return names;
}

void fill_column_options(ColumnOptions &opts, int syst_class)
{
    const QStringList off_on{QStringLiteral("Off"), QStringLiteral("On")};
    auto set = [&](int id, const QStringList &values) {
        // At most five values are copied, one per option slot; slots past the end of values keep
        // whatever they held.
        for (int i = 0; i < values.size() && i < 5; ++i)
            opts[id][i] = values.at(i);
    };
    // Trunk empties ids 3..14 but only options 0..3; the other layouts empty ids 3..9 with all
    // five options and leave ids 10..14 as they were.
    if (syst_class == 1) {
        for (int id = 3; id <= 14; ++id)
            for (int i = 0; i <= 3; ++i)
                opts[id][i].clear();
        set(3, off_on);
        set(4, off_on);
        return;
    }
    for (int id = 3; id <= 9; ++id)
        for (int i = 0; i <= 4; ++i)
            opts[id][i].clear();
    for (int id : {3, 5, 6, 7})
        set(id, off_on);
    QStringList modes{QStringLiteral("Auto"), QStringLiteral("FM"), QStringLiteral("NFM"), QStringLiteral("AM")};
    // Only conventional gets "WFM" as the fifth mode; race's fifth option of id 9 stays empty
    // after the clearing above.
    if (syst_class == 0)
        modes << QStringLiteral("WFM");
    set(9, modes);
}

// For conventional and race the range stops before grid column 12 ("Comments:"), while trunk's
// reaches its last column.
int line_last_col(int syst_class) { return syst_class == 1 ? 7 : 11; }

int getcol(const Grid &grid, const ColumnNames &names)
{
    // The loop is bounded by both the grid's columns and the 12 ids, and the last matching id
    // wins.
    int result = 999;
    const QString header = grid.text(0, grid.col());
    for (int i = 1; i <= grid.cols() - 1 && i <= 12; ++i)
        if (names[i] == header)
            result = i;
    return result;
}

OptionLists option_lists()
{
    OptionLists l;
    l.step_box = QStringList{QStringLiteral("5.0"),  QStringLiteral("6.25"), QStringLiteral("7.5"),
                             QStringLiteral("10.0"), QStringLiteral("12.5"), QStringLiteral("20.0"),
                             QStringLiteral("25.0"), QStringLiteral("50.0"), QStringLiteral("100"),
                             QStringLiteral("Auto")};
    // The in-place editor's list is the step box list with an empty first entry, so it has 11
    // entries.
    l.step_edit = QStringList{QString()} + l.step_box;
    l.tones << QString() << QStringLiteral("Search");
    const QStringList &ctcss = ctcss_table();
    // CTCSS entries start at index 1 and DCS entries at index 0, each also capped by its table's
    // size; both follow "" and "Search".
    for (int i = 1; i <= 50 && i < ctcss.size(); ++i)
        l.tones << ctcss.at(i);
    const QStringList &dcs = dcs_table();
    for (int i = 0; i <= 103 && i < dcs.size(); ++i)
        l.tones << dcs.at(i);
    l.alert_level << QStringLiteral("Auto");
    // "Auto" then 1..15 gives 16 entries; the alert list below has "Off" and 1..9.
    for (int i = 1; i <= 15; ++i)
        l.alert_level << QString::number(i);
    l.alert << QStringLiteral("Off");
    for (int i = 1; i <= 9; ++i)
        l.alert << QString::number(i);
    l.group_qkey << QStringLiteral("None");
    for (int i = 1; i <= 9; ++i)
        l.group_qkey << QString::number(i);
    // "0" comes after 9, so the Qkey list runs None, 1..9, 0.
    l.group_qkey << QStringLiteral("0");
    return l;
}

} // namespace layouts
