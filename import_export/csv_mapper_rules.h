#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class Grid;
class QIODevice;

// The rules of the CSV Mapper: reading a text file into lines, the line rules
// that keep only lines that look like channel data, splitting a line into
// cells, the clipboard intake, the automatic column labels and the commands
// that reshape its grid. Plain code; the window only calls it.
namespace csvmap {

constexpr int kLineStore = 15001;      // csv_lines entries
constexpr int kLineLimit = 14501;      // reading stops when this many lines are stored
constexpr int kClipLimit = 58000;      // characters of clipboard text taken
constexpr int kTargetCols = 21;        // data columns that carry a target
constexpr int kAutoRows = 20;          // rows the auto filter looks at
// Guards against files that are no channel list at all: a longer line, or one
// with more fields, is skipped rather than blowing up the grid.
constexpr int kMaxLineChars = 65536;
constexpr int kMaxFields = 255;

inline const QString kTooLargeText = QStringLiteral("File too large, quiting import.");
inline const QString kOpenFilter = QStringLiteral(
    "CSV Files|*.csv|Text Files|*.txt|MEM Files|*.mem|M96 Files|*.m96|ICOM PCR files|*.mch|All Files|*.*");

// ---- reading -------------------------------------------------------------------

struct ReadResult {
    QStringList lines;
    bool too_large = false;   // the line limit stopped the reading
    int skipped = 0;          // lines dropped for being longer than kMaxLineChars
    bool opened = true;       // false: the file could not be opened
};

// Splits 8-bit text into lines: codes 0-9, 14-29 and 128-255 are dropped, CR or
// LF ends a line, a run of line breaks ends only one line, the text after the
// last break is the last line. Stops once `limit` lines are stored.
class LineReader
{
public:
    explicit LineReader(int limit = kLineLimit) : m_limit(limit) {}
    // Feeds more bytes; false once the limit is reached (the rest is ignored).
    bool feed(const char *data, qsizetype size);
    // Ends the text; call once after the last feed.
    ReadResult finish();

private:
    void store();
    int m_limit;
    ReadResult m_result;
    QByteArray m_line;
    bool m_after_break = false;
    bool m_overlong = false;
    bool m_done = false;
};

ReadResult read_lines(const QByteArray &bytes, int limit = kLineLimit);
// Reads in pieces so that a huge file costs no more than the lines kept.
ReadResult read_lines(QIODevice &device, int limit = kLineLimit);
ReadResult read_file_lines(const QString &path, int limit = kLineLimit);

// ---- line rules ----------------------------------------------------------------

struct LineRules {
    bool comma = true;        // Check1(0) "Line must have at least one comma"
    bool frequency = false;   // Check1(1) "Line must include a frequency"
    bool digits = false;      // Check1(2) "Line must include a number of at least"
    int digit_run = 2;        //   Combo1: 2, 3 or 4
    bool dash = false;        // Check1(3) "Line must include a dash"
    bool string = false;      // Check1(4) "Line must include following string:"
    QString text;             //   Text1 (exact case; empty passes)
};

// Every character other than a digit, "," and "." becomes a blank.
QString number_mask(const QString &line);
// Numeric value read from the start of a field, blanks ignored, up to the
// first character that is neither a digit nor the first decimal point.
double lead_value(const QString &field);
// A field after the first holds a "." and a value above 25 and below 1300.
bool has_frequency(const QString &line);
bool has_digit_run(const QString &line, int run);
bool passes(const QString &line, const LineRules &rules);

// ---- splitting -----------------------------------------------------------------

// ",fm," -> ",FM," and the other mode and on/off spellings.
QString fix_words(const QString &line);
// The cells of a line that passed: cut at every "," (quotes don't protect),
// each cell without double quotes and control characters.
QStringList split_line(const QString &line);

// ---- clipboard intake ----------------------------------------------------------

// The clipboard text as lines: a blank and CR appended, TAB, 11, 12, 14-31 and
// 126 upward removed, cut at kClipLimit characters, split at CR and LF with
// empty and one-blank lines skipped.
QStringList clip_lines(const QString &clipboard);
// Column 1 and (when the line has more than one word) column 2 of a clipboard line.
QStringList clip_cells(const QString &line);

// ---- targets -------------------------------------------------------------------

const QStringList &column_targets();   // the 18 names, index = target value
// Target of one cell by the auto filter's words, or -1.
int auto_target(const QString &cell);
// Target per data column 1..min(kTargetCols, cols-1) (index 0 = column 1),
// -1 for none: the first of rows 1..20 whose cell holds a word decides.
std::vector<int> auto_filter(const Grid &g);

// ---- grid editing --------------------------------------------------------------

// Paste of clip text from the cursor cell: the selection is stretched over the
// block's rows and columns, cut at the grid's edge (the grid doesn't grow).
// An empty clipboard changes nothing.
void paste(Grid &g, const QString &clipboard);
// Select All: row 1, column 0 to the last row and column.
void select_all(Grid &g);
// Remove Empty Lines: rows with nothing in columns 1.. go; the rest close up
// from row 1 and the grid ends after them. With no text at all nothing changes.
// `temp` is the scratch grid the rows are gathered in.
void remove_empty_lines(Grid &g, Grid &temp);
// Add Column: one more column at the right.
void add_column(Grid &g);

enum class ApplyOption { None, Replace, Lower, Upper };
// The "Filters:" tab's Apply on every selected cell.
void apply(Grid &g, ApplyOption option, const QString &find = QString(), const QString &by = QString());

// The double-click sort: rows of the selection ordered by its column, whole
// rows moving, column 0 numbered again afterwards. `ascending` flips after
// each sort. False when the selection is not several rows of one column.
bool sort_column(Grid &g, bool &ascending);

// Status bar panels 2 to 6.
std::array<QString, 5> status_texts(const Grid &g);

// ---- window position -----------------------------------------------------------

// csvleft/csvtop: the stored twips when a number above 0 and below the screen
// extent less 1000; csvwidth/csvheight: when a number above 1000. -1: keep.
int stored_pos(const QString &text, int screen_extent_twips);
int stored_size(const QString &text);

} // namespace csvmap
