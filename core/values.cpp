/*
 * Builds the radio's tone and name tables once each, on first call, from literal lists, and keeps
 * the default channel data in defdata.ini. tonecode_table is filled from ctcss_table and
 * dcs_table, so both of those are built the first time any tone code is looked up. load_defdata
 * and save_defdata share the file's layout: eight use-flag lines, then eight value lines, with
 * each value checked against defdata_max_value on reading.
 */
#include "core/values.h"

#include "core/appstate.h"
#include "core/numtext.h"
#include "platform/folders.h"
#include "platform/textfile.h"

#include <QFileInfo>

namespace {

// One entry for each scanner tone code 0..255.
constexpr int kToneCodes = 256;
constexpr int kCtcssFirstCode = 63;  // code 63 + i holds ctcss_table entry i (i = 1..50)
constexpr int kDcsFirstCode = 128;   // code 128 + i holds dcs_table entry i (i = 0..103)

// "0" sits at index 0 and again at index 51, around the 50 tones, so tone i is at index i for i =
// 1..50.
QStringList build_ctcss()
{
    QStringList t{QStringLiteral("0")};
    t << QStringList{
        "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
        "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
        "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
        "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
        "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1",
    };
    t << QStringLiteral("0");
    return t;
}

QStringList build_dcs()
{
    QStringList t{
        "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071",
        "072", "073", "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145",
        "152", "155", "156", "162", "165", "172", "174", "205", "212", "223", "225", "226", "243",
        "244", "245", "246", "251", "252", "255", "261", "263", "265", "266", "271", "274", "306",
        "311", "315", "325", "331", "332", "343", "346", "351", "356", "364", "365", "371", "411",
        "412", "413", "423", "431", "432", "445", "446", "452", "454", "455", "462", "464", "465",
        "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624", "627",
        "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754",
    };
    // The empty entry at index 104 follows the 104 codes at index 0..103.
    t << QString();
    return t;
}

QStringList build_tonecodes()
{
    // Starts with 256 empty texts and overwrites only the CTCSS and DCS slots, so every other code
    // reads as empty. For example tone entry 1, "67.0", lands at code 63 + 1 = 64, and DCS entry
    // 0, "023", lands at code 128.
    QStringList t;
    for (int i = 0; i < kToneCodes; ++i)
        t << QString();
    const QStringList &ctcss = ctcss_table();
    for (int i = 1; i <= 50; ++i)
        t[kCtcssFirstCode + i] = ctcss.at(i);
    const QStringList &dcs = dcs_table();
    for (int i = 0; i <= 103; ++i)
        t[kDcsFirstCode + i] = dcs.at(i);
    return t;
}

// Reads one line of defdata.ini: a whole number with blanks around it.
bool read_int(const QString &line, int *out)
{
    // Refuses text that num::is_numeric rejects. The value must then be whole and within
    // -32768..32767, so "2.5" and "40000" both return false and leave *out unchanged.
    if (!num::is_numeric(line))
        return false;
    const double v = num::val(line);
    if (v != num::int_floor(v) || v < -32768 || v > 32767)
        return false;
    *out = static_cast<int>(v);
    return true;
}

} // namespace

const QStringList &ctcss_table()
{
    // A function-local static: built on the first call, then the same list is returned on every
    // call.
    static const QStringList t = build_ctcss();
    return t;
}

const QStringList &dcs_table()
{
    static const QStringList t = build_dcs();
    return t;
}

const QStringList &tonecode_table()
{
    static const QStringList t = build_tonecodes();
    return t;
}

const QStringList &systype_names()
{
    static const QStringList t{
        "Conventional",       "Mot. type 1 Standard", "Mot. type 1 Splinter",        "Mot. type 2 800MHz",
        "Mot. type 2 800MHz Splinter", "Mot. type 2 900MHz", "Mot. type 2 VHF",       "Mot. type 2 UHF",
        "Edacs Narrow",       "Edacs Standard/Wide",  "Edacs SCT",                   "LTR",
        "Race",               "Mot. Apco 25",
    };
    return t;
}

const QStringList &tgstatus_names()
{
    static const QStringList t{
        QString(),
        "All TalkGroup",
        "Emergency",
        "talkgroup patch to another",
        "Emergency Patch",
        "Emergency multi-group",
        "N/A",
        "Multi-select (initiated by dispatcher)",
        "DES Encryption talkgroup",
        "DES All Talkgroup",
        "DES Emergency",
        "DES Talkgroup patch",
        "DES Emergency Patch",
        "DES Emergency multi-group",
        "N/A",
        "Multi-select DES TG",
    };
    return t;
}

QString tonecode_text(int code)
{
    // A code outside 0..255 gives the empty text rather than an out-of-range read.
    if (code < 0 || code >= kToneCodes)
        return QString();
    return tonecode_table().at(code);
}

int tonecode_find(const QString &text)
{
    // The empty text would match every unused code, so it is refused at once.
    if (text.isEmpty())
        return -1;
    const QStringList &t = tonecode_table();
    // Only the filled ranges are searched, CTCSS first: "67.0" gives 64 and "023" gives 128, while
    // "0", held only in ctcss_table, gives -1.
    for (int code = kCtcssFirstCode + 1; code <= kCtcssFirstCode + 50; ++code)
        if (t.at(code) == text)
            return code;
    for (int code = kDcsFirstCode; code <= kDcsFirstCode + 103; ++code)
        if (t.at(code) == text)
            return code;
    return -1;
}

int defdata_max_value(int item)
{
    // Any item not listed here, a number outside 0..7 included, gets 1, so its value is a 0/1
    // choice.
    switch (item) {
    case 3:
        return 7;
    case 5:
    case 6:
    case 7:
        return 15;
    default:
        return 1;
    }
}

QString defdata_path(const AppState &st)
{
    return folders::join(st.dirs.settings_dir, QStringLiteral("defdata.ini"));
}

void load_defdata(AppState &st)
{
    const QString path = defdata_path(st);
    // Without a file, the defaults are set and no file is written.
    if (!QFileInfo::exists(path)) {
        st.defdata.use.fill(1);
        st.defdata.value.fill(0);
        return;
    }
    bool ok = false;
    const QStringList lines = read_text_lines(path, &ok);
    // When the file exists but can't be read, the entries keep whatever they held.
    if (!ok)
        return;
    // Line n feeds use[n] for n = 0..7 and value[n - 8] for n = 8..15; lines past the sixteenth
    // are ignored. For example, line index 11 is value[3], which allows 0..7, so "9" there reads
    // as 0.
    for (int n = 0; n < 16 && n < lines.size(); ++n) {
        const int item = n % 8;
        int v = 0;
        const bool is_int = read_int(lines.at(n), &v);
        if (n < 8) {
            st.defdata.use[item] = (is_int && (v == 0 || v == 1)) ? v : 0;
        } else {
            // A value outside the item's list would put a value the scanner
            // does not know into new channel lines; the list's first entry stands in.
            st.defdata.value[item] = (is_int && v >= 0 && v <= defdata_max_value(item)) ? v : 0;
        }
    }
}

bool save_defdata(const AppState &st)
{
    QStringList lines;
    // Writes every use flag, then every value, in the order load_defdata reads them back.
    for (int v : st.defdata.use)
        lines << num::str(v);
    for (int v : st.defdata.value)
        lines << num::str(v);
    return write_text_lines(defdata_path(st), lines);
}
