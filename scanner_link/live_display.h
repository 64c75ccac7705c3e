#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// Decoding of the scanner's live replies for the virtual control: the display
// (STS), the current channel (GLG), the tuned frequency (WIN) and the volume
// and squelch levels (VOL, SQL).
//
// Replies arrive as 8-bit text in the scanner's own display font: every byte is
// a character code, and the codes 123 and up are icons, mode words and S-meter
// bars. The decoders take the raw bytes and turn them into plain text by the
// tables below, never by a text codec.
namespace live {

constexpr int kLines = 6;     // display lines 1..6
constexpr int kIcons = 4;     // Image1..Image4
constexpr int kSmeterBars = 6;
constexpr int kLevelSegments = 15;

// Everything the virtual control draws from one STS reply.
struct DisplayModel
{
    std::array<QString, kLines> text;      // the label texts (filtered)
    std::array<bool, kLines> visible{};
    std::array<bool, kLines> underline{};
    std::array<bool, kLines> inverse{};
    QString tail;         // last four characters of line 1
    bool four_line = false;  // form "1111": line 1 wide, no S-meter, no frequency line
    bool busy = false;       // field 15 "0": the BUSY label
    int smeter = -1;         // highest lit bar 0..4; -1 none
    bool f_key = false;      // the "F" indicator
    std::array<bool, kIcons> icons{}; // Image1..Image4
    bool hold = false;       // line 1 reads "HOLD"
    bool bcast_screen = false; // "B.cast Screen On"
    bool rep_find = false;     // "Rep.Find On"
    int volume = -1;         // from the scanner's volume screen, -1 when not shown
    int squelch = -1;        // from its squelch screen
    bool cc_found = false;   // line 2 reads "CC Found!": answered with the E key
};

// The hit fields of the logger frame (ldat(0..6)) from a GLG reply.
struct HitFields
{
    QString id, freq, system, group, name, subtone, mode;
    bool busy = false;   // the hit busy indicator (field 9 "0")
    bool empty = false;  // every field empty ("GLG,,,,,,,,,", however many): no channel, the hit ended

    bool operator==(const HitFields &) const = default;
};

// Splits a reply at commas (CR and LF removed); fields beyond the end read empty
// through field().
QList<QByteArray> split_fields(const QByteArray &reply);
QByteArray field(const QList<QByteArray> &fields, int index);

// Codes 123 and up removed (`filtert`).
QByteArray filtert(const QByteArray &text);
// A line's text after the character table: the mode and status words spelled
// out, 170..255 as blanks (before filtert).
QByteArray replace_codes(const QByteArray &text);

// Decodes a complete STS reply (with or without its CR). False, and `out`
// left alone, when the line is not an STS reply.
bool decode_status(const QByteArray &reply, DisplayModel *out);

// A GLG reply (with or without its CR); false when it is not one.
bool decode_glg(const QByteArray &reply, HitFields *out);

// The frequency line of a WIN reply: field 2 (eight digits, 100 Hz units) as
// "154.4300"; frequencies of 1000 MHz and up keep their fourth digit
// ("1240.0000"). Empty when field 2 is not eight digits.
QString win_frequency(const QByteArray &reply);
// Field 1 of GLG the same way for the Freq hit field: "0154.4300".
QString hit_frequency(const QByteArray &digits);

// The level in the two characters after "VOL," (or "SQL,"): 0..15, or -1 when
// the word is missing or the number is out of range. `*complete` tells whether
// the text ends with a CR (the level counts only then).
int level_after(const QByteArray &buffer, const char *word_comma, bool *complete = nullptr);

// Segment colours of a level bar, segments 1..15 left to right.
enum class Segment { Off, Green, Red };
std::array<Segment, kLevelSegments> level_segments(int level, bool volume_bar);

// Sizes of the window's lower half for a window of width x height (twips):
// the tab control spans the width less 300 and takes the height less 4500,
// the history grid the tab less 200 wide and less 500 high, the other pages'
// panels the tab less 150 wide and less 500 high. A window of 4500 or less
// high keeps the heights as they were (`heights` false).
// `above_twips` is what the display block above the pages needs in the
// desktop's font: where that is more than 4500 the pages give way to it (a
// window no higher than that keeps the heights as they were).
struct PageLayout
{
    int tab_width = 0, tab_height = 0;
    int grid_width = 0, grid_height = 0;
    int panel_width = 0, panel_height = 0;
    bool heights = false;
};
constexpr int kPagesTopTwips = 4500;
PageLayout page_layout(int width_twips, int height_twips, int above_twips = kPagesTopTwips);

// The no-communication and model texts the window shows.
QString no_communication_text(const QString &scanner_model);
QString wrong_model_text();

} // namespace live
