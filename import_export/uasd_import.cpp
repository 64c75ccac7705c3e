/*
 * Imports one UASD system file into an image slot. parse() reads the text line by line and sorts
 * each line by its leading keyword ("SystemCT", "TGroup"/"CGroup", "LCN,", "TGID,", "Channel,")
 * into a Parsed record. workfile_lines() turns the per-group lines of the system's own kind into
 * channel working file lines. import_file() first refuses bad slots, files that cannot be opened,
 * oversized files, and files with no system line or no known type. It then clears the slot, writes
 * the working file, and only after that fills sysdata, groupdata, trunkfreqs and trsdata.
 * run_import_uasd() wraps import_file() with the message boxes and the tree node.
 */
#include "import_export/uasd_import.h"

#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/image_fields.h"
#include "core/image_ops.h"
#include "core/numtext.h"
#include "core/system_tree.h"
#include "core/workfile_paths.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace uasd {

namespace {

// A system file of another program is a few hundred kilobytes; anything far
// beyond that is not one, and is not read into memory.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
// Each group line counts toward g, but only the first 100 names are kept; the count keeps running,
// so lines after the 100th group still get their true group number.
constexpr int kMaxGroups = 100;     // groupdata groups 1..100
// Channel and TGID lines are kept only for groups 1..20, which matches the 20 entries of
// Parsed::lines.
constexpr int kCountedGroups = 20;  // groups the working file holds
// LCN rows past the 200th are dropped without being counted in `skipped`.
constexpr int kMaxTrunkRows = 200;  // trunkfreqs rows 1..200
// Names as long as the scanner takes them: a longer one would be refused when
// it is sent, and leave the record created for it empty.
constexpr int kNameChars = 16;

// Field k (0..25) of a line split at commas; empty beyond the line's fields.
QString field(const QStringList &fields, int k) { return k <= 25 ? fields.value(k) : QString(); }

// One leading and one trailing double quote dropped.
QString unquote(QString s)
{
    // Each end is checked on its own: "\"abc\"" gives "abc", and a lone "\"" gives an empty
    // string, because the second check then sees nothing left to chop.
    if (s.startsWith(QLatin1Char('"')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char('"')))
        s.chop(1);
    return s;
}

// Lines are split at every comma, so a comma inside a quoted field splits that field too.
QString qfield(const QStringList &fields, int k) { return unquote(field(fields, k)); }

} // namespace

// Exact, case-sensitive match against the table. Only CNV and RACE give type "0" and class "1";
// every other known keyword gives class "2" (e.g. "M82S" gives type "3", class "2").
bool system_type(const QString &keyword, QString *type_code, QString *syst_class)
{
    static const struct
    {
        const char *word;
        const char *type;
    } table[] = {{"CNV", "0"},  {"RACE", "0"}, {"M81S", "1"}, {"M81P", "2"},  {"M82S", "3"},
                 {"M82P", "4"}, {"M92", "5"},  {"MV2", "6"},  {"MU2", "7"},   {"EDN", "8"},
                 {"EDW", "9"},  {"EDS", "10"}, {"LTR", "11"}, {"MP25", "13"}, {"M82C", "14"}};
    // The first match wins; on false both outputs are left untouched.
    for (const auto &row : table) {
        if (keyword == QLatin1String(row.word)) {
            *type_code = QString::fromLatin1(row.type);
            *syst_class = *type_code == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("2");
            return true;
        }
    }
    return false;
}

// Only the exact word "LOCKOUT" gives "On"; anything else, an empty field included, gives "Off".
QString map_lockout(const QString &word)
{
    return word == QLatin1String("LOCKOUT") ? QStringLiteral("On") : QStringLiteral("Off");
}

QString map_attenuator(const QString &word)
{
    return word == QLatin1String("ON") ? QStringLiteral("On") : QStringLiteral("Off");
}

// Only "OFF" is rewritten; any other word passes through unchanged.
QString map_alert(const QString &word) { return word == QLatin1String("OFF") ? QStringLiteral("Off") : word; }

QString map_auto(const QString &word) { return word == QLatin1String("AUTO") ? QStringLiteral("Auto") : word; }

// Examples: "SEARCH" gives "Search", "NONE" gives an empty string, "D023N" gives "023", "C670"
// gives "67.0", and "C1000" gives "100.0". Any other word is returned as it is.
QString map_tone(const QString &word)
{
    QString t = word;
    if (t == QLatin1String("SEARCH"))
        t = QStringLiteral("Search");
    else if (t == QLatin1String("NONE"))
        t.clear();
    else if (t.startsWith(QLatin1Char('D')))
        t = t.mid(1, 3);
    // Only the raw word can reach this with a leading 'C'. The earlier branches produce "Search",
    // an empty string or three characters cut after a 'D', none of which passes the length and
    // letter test.
    if (t.size() == 4 && t.startsWith(QLatin1Char('C')))
        t = t.mid(1, 2) + QLatin1Char('.') + t.mid(3, 1);
    else if (t.size() == 5 && t.startsWith(QLatin1Char('C')))
        t = t.mid(1, 3) + QLatin1Char('.') + t.mid(4, 1);
    return t;
}

// Only the ASCII digits '0'..'9' are accepted, so a sign, a space or a decimal point makes the
// result empty.
QString map_frequency(const QString &digits)
{
    if (digits.size() != 8)
        return QString();
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    return digits.left(4) + QLatin1Char('.') + digits.mid(4, 4);
}

// Traced: "." gives "0" with set; "5" gives "6"; "99" gives "100". "0", "2.5", "100" and
// non-numeric text all leave *set false and return an empty string.
QString map_quickkey(const QString &field, bool *set)
{
    *set = false;
    if (field == QLatin1String(".")) {
        *set = true;
        return QStringLiteral("0");
    }
    // Keys are 0..99: a larger or broken number would point past the key table.
    if (!num::is_numeric(field))
        return QString();
    const double v = num::val(field);
    // The check v != int_floor(v) rejects fractional values; v <= 0 rejects zero and negatives.
    if (v <= 0 || v > 99 || v != num::int_floor(v))
        return QString();
    *set = true;
    return QString::number(static_cast<int>(v) + 1);
}

Parsed parse(const QString &text)
{
    Parsed p;
    int g = 0;
    // Lines are split at '\n' and each '\r' is removed, so both LF and CRLF files parse the same
    // way.
    const QStringList raw_lines = text.split(QLatin1Char('\n'));
    for (QString line : raw_lines) {
        line.remove(QLatin1Char('\r'));
        const QStringList f = line.split(QLatin1Char(','));
        // A prefix match without a comma, unlike the other record kinds.
        if (line.startsWith(QLatin1String("SystemCT"))) {
            if (!p.has_system)
                p.node_text = qfield(f, 2).left(kNameChars);
            p.has_system = true;
            // A later system line overwrites what it sets and leaves the rest.
            QString type, cls;
            if (system_type(qfield(f, 1), &type, &cls)) {
                p.type_code = type;
                p.syst_class = cls;
            } else {
                // bad_keyword is never cleared, but import_file() refuses the file only when no
                // line gave a type.
                p.bad_keyword = qfield(f, 1);
            }
            p.name = qfield(f, 2).left(kNameChars);
            bool set = false;
            const QString key = map_quickkey(qfield(f, 3), &set);
            // A later system line with an empty or invalid key keeps a key set by an earlier line.
            if (set) {
                p.quickkey = key;
                p.quickkey_set = true;
            }
        } else if (line.startsWith(QLatin1String("TGroup")) || line.startsWith(QLatin1String("CGroup"))) {
            ++g;
            if (g <= kMaxGroups)
                p.groups << qfield(f, 1).left(kNameChars);
        } else if (line.startsWith(QLatin1String("LCN,"))) {
            // An LCN line with a malformed frequency counts as skipped; a valid row past the
            // 200-row cap does not.
            const QString freq = map_frequency(qfield(f, 2));
            if (freq.isEmpty()) {
                ++p.skipped;
                continue;
            }
            if (static_cast<int>(p.trunk_rows.size()) < kMaxTrunkRows)
                p.trunk_rows.push_back({freq, qfield(f, 1)});
        } else if (line.startsWith(QLatin1String("TGID,"))) {
            // Lines before the first group or beyond the twentieth have no place
            // in the working file: written, they would shift every group after them.
            if (g < 1 || g > kCountedGroups) {
                ++p.skipped;
                continue;
            }
            Parsed::Line l;
            l.trunk = true;
            // Seven cells: field 2, then the name from field 1 cut to 16 characters, then lockout,
            // alert and mode, then two empty cells.
            l.cells = QStringList{qfield(f, 2),
                                  qfield(f, 1).left(kNameChars),
                                  map_lockout(qfield(f, 3)),
                                  map_alert(qfield(f, 4)),
                                  map_auto(qfield(f, 5)),
                                  QString(),
                                  QString()};
            p.lines[g - 1].push_back(l);
        } else if (line.startsWith(QLatin1String("Channel,"))) {
            const QString freq = map_frequency(qfield(f, 2));
            // The group test comes before the frequency test, so a channel outside groups 1..20 is
            // counted as skipped rather than reported as unfit.
            if (g < 1 || g > kCountedGroups) {
                ++p.skipped;
                continue;
            }
            // A channel goes in with its frequency as the file has it, or not at all.
            if (freq.isEmpty() || !freqfit::takes(freq)) {
                // The report gets the group name and the mapped frequency; when the text was not
                // eight digits, it gets the raw field instead.
                p.unfit.add(p.groups.value(g - 1), freq.isEmpty() ? qfield(f, 2) : freq);
                continue;
            }
            Parsed::Line l;
            // Twelve cells taken from fields 2, 1, 7, 5, 8, 10, 11 and 4 of the line; the fifth,
            // ninth, eleventh and twelfth cells are left empty.
            l.cells = QStringList{freq,
                                  qfield(f, 1).left(kNameChars),
                                  map_lockout(qfield(f, 7)),
                                  map_tone(qfield(f, 5)),
                                  QString(),
                                  map_attenuator(qfield(f, 8)),
                                  map_alert(qfield(f, 10)),
                                  map_auto(qfield(f, 11)),
                                  QString(),
                                  map_auto(qfield(f, 4)),
                                  QString(),
                                  QString()};
            p.lines[g - 1].push_back(l);
        }
    }
    return p;
}

// Any type code other than "0" selects TGID lines. Note that src.syst_class is 1 for trunk and 0
// for conventional, which is not the "1"/"2" numbering of sysf::cls.
QStringList workfile_lines(const Parsed &p, const QString &type_code)
{
    const bool trunk = type_code != QLatin1String("0");
    CarriedGroups carried;
    for (int g = 1; g <= kCountedGroups; ++g) {
        // carried.groups is indexed by the group number 1..20 itself, while p.lines is indexed
        // from 0.
        CarriedGroup &cg = carried.groups[g];
        cg.rows = workfile::kMaxLines;
        for (const Parsed::Line &l : p.lines[g - 1]) {
            if (l.trunk != trunk)
                continue;
            // The reader takes at most 200 lines of a group; more would spill into the next.
            if (static_cast<int>(cg.lines.size()) >= workfile::kMaxLines)
                break;
            cg.lines.push_back(l.cells);
        }
    }
    WorkfileSource src;
    src.syst_class = trunk ? 1 : 0;
    src.carried = &carried;
    return compose_channel_workfile(src);
}

Result import_file(AppState &st, const QString &path, int slot)
{
    Result res;
    // The slot is checked before the file is touched, so a bad slot never reads the file.
    if (slot < 1 || slot > st.max_systems() || !Image::valid_slot(slot)) {
        res.error = QStringLiteral("No free system slot for ") + path;
        return res;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        res.error = QStringLiteral("Cannot open UASD file: ") + path;
        return res;
    }
    // The size is checked after opening but before readAll(), so an oversized file is never
    // loaded.
    if (file.size() > kMaxFileBytes) {
        res.error = QStringLiteral("Not a UASD system file (too large): ") + path;
        return res;
    }
    // The bytes are decoded as Windows-1252 before parsing.
    const Parsed p = parse(from_cp1252(file.readAll()));
    file.close();
    if (!p.has_system) {
        res.error = QStringLiteral("Not a UASD system file (no system line): ") + path;
        return res;
    }
    // Without a type the editor could not tell how to read the channel lines.
    if (p.type_code.isEmpty()) {
        res.error = QStringLiteral("Unknown system type \"") + p.bad_keyword + QStringLiteral("\" in UASD file: ") + path;
        return res;
    }
    const QString type_code = p.type_code, syst_class = p.syst_class;

    // The lines are composed before the slot is cleared. If the write fails, the slot is cleared
    // again and none of the parsed values reach the image.
    const QStringList lines = workfile_lines(p, type_code);
    clear_system(st, slot);
    const QString wf = channel_workfile(st, slot);
    // Creates the working file's folder when it does not exist yet.
    QDir().mkpath(QFileInfo(wf).absolutePath());
    if (!write_scratch_lines(wf, lines)) {
        clear_system(st, slot);
        res.error = QStringLiteral("Cannot write the working file ") + wf;
        return res;
    }

    Image &im = st.image;
    auto &sd = im.sysdata[slot];
    sd[sysf::type] = type_code;
    sd[sysf::cls] = syst_class;
    if (p.quickkey_set)
        sd[sysf::qkey] = p.quickkey;
    sd[sysf::name] = p.name;
    // Every kept group name is stored, up to 100, even though only groups 1..20 carry lines.
    for (int g = 1; g <= static_cast<int>(p.groups.size()); ++g) {
        auto &gd = im.groupdata[slot][g];
        gd[grpf::name] = p.groups.at(g - 1);
        gd[grpf::carried2] = QStringLiteral("10");
        gd[grpf::qkey].clear();
        gd[grpf::lockout] = QStringLiteral("0");
        gd[grpf::in_use] = QStringLiteral("1");
    }
    for (int t = 1; t <= static_cast<int>(p.trunk_rows.size()); ++t) {
        im.trunkfreqs[slot][t][trkf::freq] = p.trunk_rows[t - 1].freq;
        im.trunkfreqs[slot][t][trkf::lcn] = p.trunk_rows[t - 1].lcn;
    }
    // These fields are fixed defaults; none of them is read from the file.
    for (int f : {sysf::lockout, sysf::attenuator, sysf::data_skip, sysf::alert, sysf::carried9, sysf::trunk_mode,
                  sysf::apco_mode})
        sd[f] = QStringLiteral("0");
    sd[sysf::hold] = QStringLiteral("2");
    sd[sysf::delay] = QStringLiteral("2");
    sd[sysf::carried13] = QStringLiteral("10");
    sd[sysf::group_qkeys] = QStringLiteral("1111111111");
    sd[sysf::apco_threshold] = QStringLiteral("8");
    for (int f : {trsf::status_bit, trsf::end_code, trsf::afs_decimal, trsf::cc_only})
        im.trsdata[slot][f] = QStringLiteral("1");

    res.ok = true;
    res.node_text = p.node_text;
    // Counts the composed lines less two.
    res.channel_lines = static_cast<int>(lines.size()) - 2;
    // Lines of the other kind than the system's are not written either way.
    if (syst_class == QLatin1String("1"))
        res.notice = p.unfit.left_out_message();
    return res;
}

} // namespace uasd

// Returns false after showing the error. On success it adds the node with an empty parent key, the
// slot's tree key and the pictures for the stored type, then shows any notice.
bool run_import_uasd(AppState &st, const QString &path, int slot, const uasd::AddNode &add_node, QWidget *parent)
{
    const uasd::Result res = uasd::import_file(st, path, slot);
    if (!res.ok) {
        ui::msgbox(res.error, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), parent);
        return false;
    }
    if (add_node) {
        const auto pics = tree::system_pictures(st.image.sysdata[slot][sysf::type]);
        add_node(QString(), tree::system_key(slot), res.node_text, pics.first, pics.second);
    }
    if (!res.notice.isEmpty())
        ui::msgbox(res.notice, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), parent);
    return true;
}
