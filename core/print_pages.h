#pragma once
#include <QList>
#include <QString>

class Grid;
struct AppState;

// A print built as plain text pages before anything is painted: lines of
// text items placed at character columns, and rules (horizontal lines).
struct PrintItem
{
    int column = 1; // 1-based character column
    QString text;
};

struct PrintLine
{
    QList<PrintItem> items; // empty and !rule: an empty line
    bool rule = false;      // a line across the page at this position
    int gap_before = 0;     // extra space above, in twips
    int rule_length = 0;    // a rule's length from the left margin in twips; 0 = to the right margin

    QString plain() const; // items laid out with blanks, for tests and previews
};

using PrintPage = QList<PrintLine>;

struct PrintDocument
{
    QList<PrintPage> pages;
    QStringList plain_pages() const;
};

// Title of every print: "Zephyr Equipment Keeper for Duvuvo <model> - <date>".
QString print_title(const AppState &st, const QString &date);

// Channel list of a conventional or race group (grid of group g, 0-based).
PrintDocument channel_list_pages(const AppState &st, const Grid &grid, int g, const QString &date);
// Talkgroup list of a trunk group.
PrintDocument trunk_list_pages(const AppState &st, const Grid &grid, int g, const QString &date);
// Settings sheet of the current trunk system (one page, never broken).
PrintDocument system_sheet_pages(const AppState &st, const QString &date);
