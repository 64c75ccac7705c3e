#pragma once
#include <QString>
#include <QStringList>

class Grid;

// Netrawl's rules: frequencies picked out of free text (a web page copied to
// the clipboard, a text file) and written into a group grid's frequency column.
namespace netrawl {

constexpr int kMaxFound = 500;       // a text is not cut once the list holds more
constexpr int kMaxClipChars = 58000; // of the clipboard text
constexpr int kMaxRows = 200;        // channel rows of a group

// The number a piece holds, or an empty text when it holds none:
// "td146.5200MHz" gives "146.5200", ".5", "5.", "1.a" and "0.0" give nothing.
QString token_value(const QString &piece);
// Appends the piece's number unless the list holds that exact text already.
void add_token(const QString &piece, QStringList &found);
// Cuts the text at ; > - , TAB blank CR LF and takes every piece.
void cut_text(const QString &text, QStringList &found);

// The start channel box: characters kept while typing, and the value after leaving.
QString start_typed(const QString &text);
QString start_left(const QString &text, int group_size);

// Writes the selected entries into column 1 of the grid from the start
// channel on (rows grown as needed, never beyond 200 channel rows). Returns
// the number of entries written.
int export_to_table(Grid &grid, const QStringList &selected, const QString &start_text);
// The entries written are kept as they are and the channel editor's validator
// takes them later: what it will move (outside the bands, between the steps)
// the user is told, for the group written into. Empty when it moves nothing.
QString moved_notice(const QStringList &written, int group);
// Each entry followed by CR LF.
QString clipboard_text(const QStringList &selected);

} // namespace netrawl
