/*
 * Maps every field of ScannerSettings to a key of the "[test]" section and moves values both ways.
 * fields_of builds a fresh list of Field records on each call, each pointing into one settings
 * object. settings_file_lines walks that list to write "KEY=value" lines. open_settings_file walks
 * the same list, reads each key through an IniSection, and checks numbers against their kind
 * before storing them. Keys, their order and read defaults all come from fields_of alone, so
 * writing, reading and settings_file_keys stay in step. The Field pointers are valid only while
 * the object given to fields_of lives.
 */
#include "core/settings_file.h"

#include "platform/textfile.h"

#include <functional>
#include <vector>

namespace scanset {

namespace {

// Text values are stored as read. Position is a list index from -1 (nothing chosen) up to
// list_size - 1. Tick is a check box state of 0, 1 or 2.
enum class Kind { Text, Position, Tick };

// The helper that made the entry sets either text or number, never both. Readers test text first
// and otherwise use number.
struct Field
{
    QString key;
    Kind kind;
    QString def;          // read default
    QString *text = nullptr;
    int *number = nullptr;
    int list_size = 0;    // positions: entries of the list
};

// Every field of the file in the order written, pointing into `s`.
std::vector<Field> fields_of(ScannerSettings &s)
{
    std::vector<Field> f;
    f.reserve(430);
    auto text = [&f](const QString &key, QString &v, const QString &def = QString()) {
        f.push_back({key, Kind::Text, def, &v, nullptr, 0});
    };
    auto pos = [&f](const QString &key, int &v, int list_size, int def) {
        f.push_back({key, Kind::Position, QString::number(def), nullptr, &v, list_size});
    };
    auto tick = [&f](const QString &key, int &v, int def) {
        f.push_back({key, Kind::Tick, QString::number(def), nullptr, &v, 0});
    };
    // Appends a number to a key prefix, so n("SSDLY", 3) gives "SSDLY3".
    auto n = [](const char *key, int i) { return QString::fromLatin1(key) + QString::number(i); };

    // The outer loop runs over i and the inner over g, so keys are written column by column:
    // "SAM10", "SAM20", and so on before "SAM11". Each key is the group number followed by i.
    for (int i = 0; i <= 8; ++i)
        for (int g = 1; g <= kSameGroups; ++g)
            text(n("SAM", g) + QString::number(i), s.samel[g - 1][i]);
    tick(QStringLiteral("WXPRI"), s.wpcheck, 0);
    tick(QStringLiteral("WXATT"), s.wxatt, 0);
    pos(QStringLiteral("WXDEL"), s.wxdelay, 6, 0);
    tick(QStringLiteral("CCENE"), s.Check1, 0);
    tick(QStringLiteral("CCOVE"), s.Check2, 0);
    pos(QStringLiteral("CCDLY"), s.Combo15, 8, 1);
    pos(QStringLiteral("CCMOD"), s.ccmode, 3, 0);
    // Combo1[0] belongs to this key. The search rows below use Combo1[1] upward, so the two never
    // share an element.
    pos(QStringLiteral("CCAMD"), s.Combo1[0], 4, 1);
    pos(QStringLiteral("CCALT"), s.Combo12, 10, 1);
    pos(QStringLiteral("CCALV"), s.Combo13, 16, 1);
    for (int k = 0; k < 7; ++k)
        tick(n("CCBND", k), s.Check3[k], 0);
    // Service rows count from 0 and search rows from 1, so keys run "SSDLY0" onward but "CSSTR1"
    // onward.
    for (int j = 0; j < kServiceRows; ++j) {
        pos(n("SSDLY", j), s.ssdelay[j], 6, 0);
        tick(n("SSATT", j), s.ssatt[j], 0);
        tick(n("SSLOT", j), s.sslock[j], 1);
        // The hold text is the only text field with a non-empty read default, "2"; every other
        // text defaults to empty.
        text(n("SSHLD", j), s.ssholt[j], QStringLiteral("2"));
    }
    for (int r = 1; r <= kSearchRows; ++r) {
        text(n("CSSTR", r), s.Text1[r]);
        text(n("CSEND", r), s.Text2[r]);
        text(n("CSTAG", r), s.Text3[r]);
        text(n("CSTHR", r), s.athres[r]);
        text(n("CSHLD", r), s.holt[r]);
        pos(n("CSMOD", r), s.Combo1[r], 5, 0);
        pos(n("CSSTP", r), s.Combo2[r], 12, 0);
        pos(n("CSDLY", r), s.dlcombo[r], 6, 0);
        pos(n("CSAPC", r), s.apco[r], 3, 0);
        tick(n("CSATT", r), s.attcheck[r], 0);
        tick(n("CSDSK", r), s.dscheck[r], 0);
        tick(n("CSCCC", r), s.cccheck[r], 0);
        tick(n("CSLOT", r), s.locheck[r], 1);
        tick(n("CSENA", r), s.Check15[r], 0);
    }
    static const char *const agc_keys[] = {"P25WAIT", "AGCARP", "AGCARF", "AGCADR", "DGCARP", "DGCARF", "DGCADR"};
    // The accepted position range follows the size of agc_list(k) rather than a fixed count.
    for (int k = 0; k < 7; ++k)
        pos(QString::fromLatin1(agc_keys[k]), s.Combo16[k], static_cast<int>(agc_list(k).size()), 0);
    pos(QStringLiteral("KONTR"), s.concombo, 15, 7);
    pos(QStringLiteral("BL"), s.blcombo, 5, 0);
    pos(QStringLiteral("PRIO"), s.pricombo, 3, 0);
    tick(QStringLiteral("BATSV"), s.Check4, 0);
    tick(QStringLiteral("KEYBP"), s.Check5, 0);
    pos(QStringLiteral("KEYBPL"), s.Combo7, 17, 0);
    tick(QStringLiteral("AGCANAL"), s.Check12[0], 0);
    tick(QStringLiteral("AGCDIGI"), s.Check12[1], 0);
    for (int k = 0; k < 4; ++k)
        text(n("OPM", k), s.opentext[k]);
    text(QStringLiteral("SRCMAX"), s.Text4);
    tick(QStringLiteral("SRCATT"), s.Check6, 0);
    tick(QStringLiteral("SRCDS"), s.Check7, 0);
    tick(QStringLiteral("SRCPS"), s.Check8, 0);
    tick(QStringLiteral("SRCRF"), s.Check9, 0);
    tick(QStringLiteral("SRCST"), s.Check10, 0);
    pos(QStringLiteral("SRCAPCO"), s.Combo14, 3, 0);
    text(QStringLiteral("SRCAPCOL"), s.Text14);
    pos(QStringLiteral("SRCDLY"), s.Combo4, 6, 0);
    pos(QStringLiteral("SRCMODE"), s.Combo5, 5, 0);
    pos(QStringLiteral("SRCSTEP"), s.Combo6, 12, 0);
    for (int k = 0; k < kBsBands; ++k) {
        text(n("BSLOW", k), s.bs_low[k]);
        text(n("BSHGH", k), s.bs_high[k]);
    }
    for (int k = 0; k < 16; ++k)
        tick(n("BSBAND", k), s.Check13[k], 0);
    for (int i = 0; i < kToneRows; ++i) {
        text(n("TOSTR", i), s.Text8[i]);
        text(n("TOEND", i), s.Text9[i]);
        text(n("TOTF1", i), s.Text10[i]);
        text(n("TOTD1", i), s.Text12[i]);
        text(n("TOTF2", i), s.Text11[i]);
        text(n("TOTD2", i), s.Text13[i]);
        pos(n("TOMOD", i), s.Combo8[i], 3, 0);
        pos(n("TODLY", i), s.Combo9[i], 8, 0);
        pos(n("TOALE", i), s.Combo10[i], 10, 0);
        pos(n("TOALV", i), s.Combo11[i], 16, 0);
        tick(n("TOATT", i), s.Check14[i], 0);
    }
    return f;
}

// A whole number as the file holds it ("-1", "3"); anything else is refused.
bool whole_number(const QString &text, int *out)
{
    // Blanks around the number are allowed. Limiting the text to nine characters keeps every
    // accepted value within int, for example "999999999" or "-99999999".
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (int i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        // A minus is accepted only as the first character and only with digits after it. "-1"
        // passes, while "-", "1-", "+1" and "1.0" fail.
        if (!(c >= '0' && c <= '9') && !(i == 0 && c == '-' && t.size() > 1))
            return false;
    }
    *out = t.toInt();
    return true;
}

// A value must stay on its own line: a line end inside it would start a new key.
QString one_line(const QString &v)
{
    QString t = v;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

} // namespace

// This settings object only gives fields_of something to point into. Its values play no part; only
// the keys and their order are taken.
QStringList settings_file_keys()
{
    ScannerSettings s;
    QStringList keys;
    for (const Field &f : fields_of(s))
        keys << f.key;
    return keys;
}

QStringList settings_file_lines(const ScannerSettings &s)
{
    ScannerSettings copy = s; // fields_of points into a model it may change
    // The section header comes first, and open_settings_file reads back the same "test" section,
    // compared without regard to case.
    QStringList lines{QStringLiteral("[test]")};
    for (const Field &f : fields_of(copy))
        lines << f.key + QLatin1Char('=') + (f.text ? one_line(*f.text) : QString::number(*f.number));
    return lines;
}

bool save_settings_file(const QString &path, const ScannerSettings &s)
{
    if (path.isEmpty())
        return false;
    return write_text_lines(path, settings_file_lines(s));
}

IniSection::IniSection(const QString &path, const QString &section)
{
    // With an empty path nothing is read: file_found stays false and every getdata call returns
    // its default.
    if (path.isEmpty())
        return;
    bool ok = false;
    const QStringList lines = read_text_lines(path, &ok);
    // A file that cannot be read counts as not found and leaves the section empty.
    m_found = ok;
    if (!ok)
        return;
    bool in_section = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // A bracket line switches sections. A header without ']' or with a name that does not
            // match turns reading off until the next matching header; "[ Test ]" matches "test".
            in_section = end > 0 && line.mid(1, end - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines outside the section, lines with no '=' or with '=' first (an empty key), and
        // ';' comment lines.
        if (!in_section || eq <= 0 || line.startsWith(QLatin1Char(';')))
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        // The first occurrence of a key wins, and later duplicates in the section are ignored.
        if (m_values.contains(key))
            continue;
        QString v = line.mid(eq + 1).trimmed();
        // One matching pair of double quotes or of single quotes is removed, so 'abc' becomes abc.
        // A value opening with one kind of quote and closing with the other is kept as is.
        if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                              || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        const qsizetype nul = v.indexOf(QChar(0));
        if (nul >= 0)
            v.truncate(nul);
        // Keys are stored in lower case so getdata can match a key given in any case.
        m_values.insert(key, v.left(254));
    }
}

QString IniSection::getdata(const QString &key, const QString &def) const
{
    // The default is also cut to 254 characters, so missing and present keys obey the same length
    // limit.
    return m_values.value(key.toLower(), def.left(254));
}

OpenResult open_settings_file(const QString &path, ScannerSettings &s)
{
    OpenResult result;
    // The size check comes before any reading, so an oversized file leaves s untouched and
    // file_found false.
    if (too_large(path)) {
        result.error = too_large_text(path);
        return result;
    }
    const IniSection ini(path, QStringLiteral("test"));
    result.file_found = ini.file_found();
    // The window applies the keys in another order; only the search APCO list
    // acts on another field (Text14), and Text14 is set from its own key
    // afterwards in any order, so the outcome is the same.
    for (const Field &f : fields_of(s)) {
        // A missing key takes f.def. For a Position or Tick field, that default text, such as "0",
        // then passes through the same checks as a value read from the file.
        const QString v = ini.getdata(f.key, f.def);
        if (f.text) {
            *f.text = v;
            continue;
        }
        int value = 0;
        // Ticks accept 0 to 2, and positions accept -1 up to list_size - 1. For CCMOD (list_size
        // 3), "2" and "-1" fit, while "3" is skipped and the field keeps its previous value.
        const bool fits = whole_number(v, &value)
                          && (f.kind == Kind::Tick ? value >= 0 && value <= 2 : value >= -1 && value < f.list_size);
        if (fits)
            *f.number = value;
        else
            result.skipped << f.key;
    }
    return result;
}

ScannerSettings read_defaults()
{
    ScannerSettings s;
    // An empty path makes IniSection read nothing, so every field that fields_of covers takes its
    // read default.
    open_settings_file(QString(), s);
    return s;
}

} // namespace scanset
