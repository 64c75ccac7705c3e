/*
 * Turns raw 8-bit replies from the live poll into what the virtual control shows. decode_status
 * and decode_glg split a reply with split_fields and read fields by index through field(), so a
 * short reply reads as empty fields and not out of range. Display text goes through replace_codes
 * and then filtert, in that order, so the font's word codes are spelled out before the bytes 123
 * and up are dropped. The rest are pure helpers for frequencies, level replies, page sizes and
 * level bars.
 */
#include "scanner_link/live_display.h"

#include "core/numtext.h"
#include "platform/textfile.h"

#include <algorithm>

namespace live {

namespace {

// Removes every CR and LF anywhere in the line, not only at its end.
QByteArray strip_line_ends(QByteArray line)
{
    line.replace('\r', QByteArray());
    line.replace('\n', QByteArray());
    return line;
}

// Builds a byte string from code values so the tables below can name font codes above 127.
QByteArray codes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int c : list)
        out.append(static_cast<char>(c));
    return out;
}

struct Replacement
{
    QByteArray from;
    QByteArray to;
};

// The scanner font's words, in the order they are replaced (longer forms first:
// "NFM " and "WFM " share their tail with "FM ").
const std::array<Replacement, 10> &replacements()
{
    // replace_codes goes through these in order and each replace swaps every occurrence, so a
    // longer form is already gone before a shorter one sharing its tail is tried.
    static const std::array<Replacement, 10> table = {{
        {codes({141, 142, 143, 144}), "HOLD"},
        {codes({145, 146, 147, 148}), "DSKP"},
        {codes({157, 158, 156, 154}), "NFM "},
        {codes({159, 160, 156, 154}), "WFM "},
        {codes({149, 150, 151}), "L/O"},
        {codes({155, 156, 154}), "FM "},
        {codes({152, 153, 154}), "AM "},
        {codes({163, 164, 165}), "ATT"},
        {codes({161, 162}), "PR"},
        {codes({17}), "D"},
    }};
    return table;
}

// S-meter codes of line 1 and the highest bar each lights, in the order tested.
const std::array<std::pair<QByteArray, int>, 5> &smeter_codes()
{
    // decode_status tests every entry and keeps the last match, so a line holding several of these
    // codes reports the highest bar.
    static const std::array<std::pair<QByteArray, int>, 5> table = {{
        {codes({166}), 0},
        {codes({167}), 1},
        {codes({168, 169}), 2},
        {codes({170, 171}), 3},
        {codes({172, 173}), 4},
    }};
    return table;
}

// The number at the start of a text the way the scanner's screens print it:
// leading blanks skipped, then digits; -1 when there are none.
int leading_number(const QByteArray &text)
{
    // "  7" gives 7 and " 12x" gives 12; a text with no digit after the blanks gives -1.
    int i = 0;
    while (i < text.size() && text.at(i) == ' ')
        ++i;
    int value = -1;
    for (; i < text.size() && text.at(i) >= '0' && text.at(i) <= '9'; ++i) {
        value = (value < 0 ? 0 : value * 10) + (text.at(i) - '0');
        // Stops the accumulation before it can overflow; a number this large counts as none.
        if (value > 1000)
            return -1;
    }
    return value;
}

// Volume and squelch levels run 0..15; anything else, including the -1 of leading_number, becomes
// -1.
int level_or_none(int value) { return value >= 0 && value <= 15 ? value : -1; }

} // namespace

QList<QByteArray> split_fields(const QByteArray &reply) { return strip_line_ends(reply).split(','); }

QByteArray field(const QList<QByteArray> &fields, int index)
{
    return index >= 0 && index < fields.size() ? fields.at(index) : QByteArray();
}

QByteArray filtert(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    // The cast makes bytes 128..255 compare as large codes; as plain char they would be negative
    // and pass the test.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 123)
            out.append(c);
    return out;
}

QByteArray replace_codes(const QByteArray &text)
{
    QByteArray out = text;
    for (const Replacement &r : replacements())
        out.replace(r.from, r.to);
    // Runs after the word table, so codes 170 and up that belong to no word become blanks.
    for (char &c : out)
        if (static_cast<unsigned char>(c) >= 170)
            c = ' ';
    return out;
}

bool decode_status(const QByteArray &reply, DisplayModel *out)
{
    const QByteArray line = strip_line_ends(reply);
    const QList<QByteArray> f = split_fields(line);
    // A reply that echoes a key acknowledgement is not decoded even though it starts with STS.
    if (field(f, 0) != "STS" || line.contains("KEY,OK"))
        return false;

    DisplayModel m;
    QByteArray form = field(f, 1);
    m.four_line = form == "1111";
    if (form.size() == 4)
        form += "  "; // lines 5 and 6 hidden
    m.busy = field(f, 15) == "0";

    const QByteArray line1 = field(f, 2);
    // The S-meter is read only while field 15 says busy; otherwise smeter stays -1.
    if (m.busy)
        for (const auto &[code, bar] : smeter_codes())
            if (line1.contains(code))
                m.smeter = bar;
    m.f_key = line1.contains(char(139));

    const QByteArray line4 = field(f, 8);
    // The icons are read from the raw bytes, before replace_codes would blank or filterT would
    // drop them.
    m.icons[0] = line4.contains(codes({135, 136}));
    m.icons[3] = line4.contains(codes({181, 182}));
    QByteArray line3 = field(f, 6);
    m.icons[1] = line3.contains(char(129));
    m.icons[2] = line3.contains(char(130));
    line3.replace(char(129), ' ');
    line3.replace(char(130), ' ');

    for (int k = 0; k < kLines; ++k) {
        const QByteArray raw = k == 2 ? line3 : field(f, 2 + 2 * k);
        const QByteArray attr = field(f, 3 + 2 * k);
        // Only a blank hides a line; a form too short for it leaves it shown (and empty).
        m.visible[k] = k >= form.size() || form.at(k) != ' ';
        m.underline[k] = attr == QByteArray(16, '_');
        m.inverse[k] = attr == QByteArray(16, '*');
        const QByteArray shown = replace_codes(raw);
        m.text[k] = QString::fromLatin1(filtert(shown));
        if (k == 0)
            m.tail = QString::fromLatin1(filtert(shown.right(4)));
    }

    m.hold = m.text[0].contains(QLatin1String("HOLD"));
    m.bcast_screen = m.text[4].contains(QLatin1String(" SCR "));
    m.rep_find = m.text[4].contains(QLatin1String(" REP "));
    const QByteArray line5 = m.text[4].toLatin1();
    if (line5.contains("VOLUME LEVEL"))
        m.volume = level_or_none(leading_number(line5.mid(13, 3)));
    if (line5.contains("SQUELCH LEVEL"))
        m.squelch = level_or_none(leading_number(line5.mid(13, 3)));
    m.cc_found = field(f, 4).contains("CC Found!");
    *out = m;
    return true;
}

bool decode_glg(const QByteArray &reply, HitFields *out)
{
    const QByteArray line = strip_line_ends(reply);
    const QList<QByteArray> f = split_fields(line);
    if (field(f, 0) != "GLG")
        return false;
    HitFields h;
    // An idle scanner answers with empty fields only; how many it sends
    // depends on its firmware's layout.
    h.empty = std::all_of(f.begin() + 1, f.end(), [](const QByteArray &v) { return v.isEmpty(); });
    const QByteArray first = field(f, 1);
    // An eight-character field with no '-' is a frequency ("01544300" gives "0154.4300"); anything
    // else, empty included, is taken as the ID.
    if (first.size() == 8 && !first.contains('-'))
        h.freq = hit_frequency(first);
    else
        h.id = from_cp1252(first);
    h.mode = from_cp1252(field(f, 2));
    h.subtone = from_cp1252(field(f, 4));
    h.system = from_cp1252(field(f, 5));
    h.group = from_cp1252(field(f, 6));
    h.name = from_cp1252(field(f, 7));
    h.busy = field(f, 9) == "0";
    *out = h;
    return true;
}

QString hit_frequency(const QByteArray &digits)
{
    return QString::fromLatin1(digits.left(4) + '.' + digits.mid(4, 4));
}

QString win_frequency(const QByteArray &reply)
{
    const QByteArray f2 = field(split_fields(reply), 2);
    if (f2.size() != 8 || !num::all_digits(QString::fromLatin1(f2)))
        return QString();
    // "01544300" gives "154.4300" with the leading zero dropped; "12400000" gives "1240.0000".
    const QByteArray mhz = f2.startsWith('0') ? f2.mid(1, 3) : f2.left(4);
    return QString::fromLatin1(mhz + '.' + f2.mid(4, 4));
}

int level_after(const QByteArray &buffer, const char *word_comma, bool *complete)
{
    // The completeness flag is set even when the word is not found.
    if (complete)
        *complete = buffer.endsWith('\r');
    const QByteArray key(word_comma);
    const qsizetype at = buffer.indexOf(key);
    if (at < 0)
        return -1;
    // "VOL,12\r" gives 12; "VOL,7\r" reads "7\r", stops at the CR and gives 7.
    return level_or_none(leading_number(buffer.mid(at + key.size(), 2)));
}

PageLayout page_layout(int width_twips, int height_twips, int above_twips)
{
    PageLayout l;
    l.tab_width = width_twips - 300;
    l.grid_width = l.tab_width - 200;
    l.panel_width = l.tab_width - 150;
    // With width 12000 and height 9000 and the default top: the tab is 11700 wide, the grid 11500
    // and the panels 11550; the tab is 4500 high and the grid and panels 4000 each.
    const int above = std::max(kPagesTopTwips, above_twips);
    if (height_twips > above) {
        l.heights = true;
        l.tab_height = height_twips - above;
        l.grid_height = l.tab_height - 500;
        l.panel_height = l.tab_height - 500;
    }
    return l;
}

std::array<Segment, kLevelSegments> level_segments(int level, bool volume_bar)
{
    std::array<Segment, kLevelSegments> s;
    s.fill(Segment::Off);
    // Level 13 on the volume bar lights segments 1..11 green and 12..13 red and leaves 14 and 15
    // off; a level of 0 or less leaves all off.
    for (int i = 1; i <= kLevelSegments && i <= level; ++i)
        s[i - 1] = volume_bar && i >= 12 ? Segment::Red : Segment::Green;
    return s;
}

QString no_communication_text(const QString &scanner_model)
{
    return QStringLiteral("No communication, check baudrate,") + scanner_model
           + QStringLiteral(" is in remote mode. Close and re-open window to try again.");
}

QString wrong_model_text() { return QStringLiteral("Wrong scanner model"); }

} // namespace live
