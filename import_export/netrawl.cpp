/*
 * Picks decimal numbers out of free text and moves the user's choice into a grid. cut_text splits
 * text at separator characters and sends each piece holding a dot through add_token and
 * token_value, which strip letters from around the number and skip duplicates. The found list is
 * passed in by the caller, so repeated cuts keep adding to it. export_to_table writes the chosen
 * entries into column 1 from a start row, moved_notice reports the entries the frequency check
 * would change, and the start-box helpers filter what is typed there.
 */
#include "import_export/netrawl.h"

#include "core/freq_fit.h"
#include "core/grid.h"
#include "core/numtext.h"

namespace netrawl {

namespace {

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool is_cut(QChar c)
{
    switch (c.unicode()) {
    case ';':
    case '>':
    case '-':
    case ',':
    case '\t':
    case ' ':
    case '\r':
    case '\n':
        return true;
    default:
        return false;
    }
}

} // namespace

QString token_value(const QString &piece)
{
    const qsizetype point = piece.indexOf(QLatin1Char('.'));
    // A dot that is first, last or absent (index -1) gives nothing.
    if (point <= 0 || point >= piece.size() - 1)
        return QString();
    if (!is_digit(piece.at(point - 1)) || !is_digit(piece.at(point + 1)))
        return QString();
    // Non-digits are counted, not located, and the counts are cut from the ends. For
    // "td146.5200MHz" the dot is at 5, before is 2 and after is 3, so mid(2, 8) gives "146.5200".
    qsizetype before = 0, after = 0;
    for (qsizetype i = 0; i < point; ++i)
        before += is_digit(piece.at(i)) ? 0 : 1;
    for (qsizetype i = point + 1; i < piece.size(); ++i)
        after += is_digit(piece.at(i)) ? 0 : 1;
    // The number is capped at 15 characters and kept only when its value is above 0, so "0.0" is
    // dropped.
    const QString number = piece.mid(before, piece.size() - before - after).left(15);
    return num::val(number) > 0 ? number : QString();
}

void add_token(const QString &piece, QStringList &found)
{
    const QString number = token_value(piece);
    // Duplicates are matched on exact text, so "146.52" and "146.520" are both kept.
    if (!number.isEmpty() && !found.contains(number))
        found << number;
}

void cut_text(const QString &text, QStringList &found)
{
    // The limit is tested once on entry, so a single call can push the list well past kMaxFound.
    // The file reader checks again between lines.
    if (found.size() > kMaxFound)
        return;
    qsizetype start = 0;
    // i runs up to text.size() itself, so the last piece is taken even with no separator after it.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !is_cut(text.at(i)))
            continue;
        // Separators next to each other give empty pieces, which i > start skips.
        if (i > start) {
            const QString piece = text.mid(start, i - start);
            if (piece.contains(QLatin1Char('.')))
                add_token(piece, found);
        }
        start = i + 1;
    }
}

QString start_typed(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c.unicode() <= 9 || (c.unicode() >= 45 && c.unicode() <= 57))
            out += c;
    return out;
}

QString start_left(const QString &text, int group_size)
{
    const double v = num::val(text);
    // Example with group_size 200: "250" becomes "50", "0" becomes "1", and "12" stays as typed.
    if (v > group_size)
        return QStringLiteral("50");
    if (v < 1)
        return QStringLiteral("1");
    return text;
}

int export_to_table(Grid &grid, const QStringList &selected, const QString &start_text)
{
    // The start is rounded and clamped to 1..200, so a text worth less than 1 starts at row 1.
    const int start = static_cast<int>(qBound(1.0, num::nearest(num::val(start_text)), double(kMaxRows)));
    const int count = qMin(static_cast<int>(selected.size()), kMaxRows);
    if (count == 0)
        return 0;
    // last is capped at 200. With start 190 and 30 entries only rows 190..200 are written and the
    // call returns 11.
    const int last = qMin(start + count - 1, kMaxRows);
    const int old_rows = grid.rows();
    // The grid grows to last + 1 rows because row 0 is not a channel row. Only the new rows get
    // their number in column 0, and qMax(1, …) keeps row 0 untouched.
    if (old_rows < last + 1) {
        grid.set_rows(last + 1);
        for (int r = qMax(1, old_rows); r < grid.rows(); ++r)
            grid.set_text(r, 0, QString::number(r));
    }
    int written = 0;
    for (int i = 0; i < count && start + i <= last && start + i < grid.rows(); ++i) {
        // Column 0 is renumbered and column 1 gets the entry text. No other column is touched.
        grid.set_text(start + i, 0, QString::number(start + i));
        grid.set_text(start + i, 1, selected.at(i));
        ++written;
    }
    return written;
}

QString moved_notice(const QStringList &written, int group)
{
    freqfit::Report moved;
    for (const QString &f : written) {
        const freqfit::Checked c = freqfit::check(f);
        // An entry whose check is anything other than Takes goes into the report with the group
        // label and the value the check returned.
        if (c.fit != freqfit::Fit::Takes)
            moved.add(QStringLiteral("Group %1").arg(group), f, c.value);
    }
    return moved.moved_message();
}

QString clipboard_text(const QStringList &selected)
{
    QString out;
    // CR LF follows every entry, the last one included. An empty list gives an empty text.
    for (const QString &s : selected)
        out += s + QStringLiteral("\r\n");
    return out;
}

} // namespace netrawl
