#pragma once
#include "core/grid.h"
#include "import_export/csv_mapper_rules.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The CSV Mapper's data: the visible grid `trunkgrid`, the scratch grid
// `tempgrid`, the line store, the line rules, the column targets and the
// counters of the clipboard intake and the column sort. The window shows it
// and calls these for its commands.
class CsvMapper
{
public:
    CsvMapper();

    Grid trunkgrid{5, 5};
    Grid tempgrid{5, 5};
    QStringList csv_lines;
    csvmap::LineRules rules;
    bool sort_ascending = true;
    int clip_row = 0;

    // Text width in twips, for the clipboard intake's column widths; the
    // window sets it from its font. Unset: 120 twips a character.
    std::function<int(const QString &)> measure;

    // Window load: every data column gets its number as header text and a
    // width of 1600 twips; column 0 gets the row numbers.
    void load();
    // File > New.
    void new_grid();
    // csvimport.cleardata: empties the line store, every target back to none.
    void cleardata();
    // csvimport.vul_eerstecol: row numbers 0..last into column 0.
    void vul_eerstecol();

    // Target of data column col (1..21): index into column_targets(), -1 none.
    int target(int col) const;
    // Setting a name writes it into the column's header cell.
    void set_target(int col, int target);
    // csvimport.auto_filter.
    void auto_filter();

    // File > Open after the dialog: empty 10 x 100 grid, the file's lines,
    // the line rules, the rows, the labels. The result says whether the line
    // limit was hit (the window shows the message).
    csvmap::ReadResult open_file(const QString &path);
    // The part after the reading: the lines that pass become rows.
    void fill_from_lines(const QStringList &lines);
    // File > New From Clipboard.
    void from_clipboard(const QString &clipboard);

private:
    void prepare_open();
    int text_width(const QString &text) const;

    std::array<int, csvmap::kTargetCols> m_targets;
};
