/*
 * Simulates the scanner's memory and command set. handle splits a line into a word and fields,
 * gates words on program mode, and dispatches to handlers that read or set records. Records live
 * in m_recs keyed by index, each with a kind, parent, children and field list, and m_systems keeps
 * system order. Systems own groups (a trunk system also owns one site), groups own channels or
 * talkgroups, and sites own trunk frequencies; read replies take prev/next indexes from the
 * parent's children order. load_text rebuilds memory from a dump by replaying the same handlers,
 * and dump_lines writes it back in that layout.
 */
#include "sim_scanner.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <algorithm>

namespace {

using simfield::is_freq;
using simfield::is_name;

const QStringList kTypeWords = {"CNV", "M81S", "M81P", "M82S", "M82P", "M92", "MV2", "MU2",
                                "EDN", "EDW", "EDS", "LTR", "RACE", "MP25", "M82C"};

// Commands that touch memory: refused with NG outside program mode.
const QSet<QString> kMemoryWords = {"SCT", "SIH", "SIT", "MEM", "SIN", "TRN", "GIN", "CIN", "TIN", "TFQ", "MCP",
                                    "QGL", "QSL", "GLI", "CSY", "AGC", "AGT", "ACC", "ACT", "DSY", "CLR",
                                    "GLF", "LOF", "ULF"};

const QSet<QString> kStepCodes = {"500",  "625",  "1000", "1250", "1500", "1875", "2000", "2500",
                                  "3000", "3125", "3500", "3750", "4000", "4375", "4500", "5000",
                                  "5500", "5625", "6000", "6250", "6500", "6875", "7000", "7500",
                                  "8000", "8125", "8500", "8750", "9000", "9375", "9500", "10000"};

// toInt alone would accept " 5" and "+5"; rejecting those keeps only plain decimal text. "07"
// still passes as 7.
bool is_int(const QString &s, int lo, int hi)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok && !s.isEmpty() && !s.startsWith(QLatin1Char('+')) && !s.contains(QLatin1Char(' ')) && v >= lo && v <= hi;
}

bool is_switch(const QString &s) { return s == QLatin1String("0") || s == QLatin1String("1"); }

// The length bounds come first; only ASCII '0'..'9' count as digits.
bool is_digits(const QString &s, int min_len, int max_len)
{
    if (s.size() < min_len || s.size() > max_len)
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A channel frequency the scanner can tune: 25..1300 MHz.
bool is_channel_freq(const QString &s)
{
    // is_freq decides the text form; this adds only the numeric range.
    if (!is_freq(s))
        return false;
    const long v = s.toLong();
    return v >= 250000 && v <= 13000000;
}

bool is_tone(const QString &s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    // Only the listed values pass, in one to three digits. 0 is also what on_cin stores for an
    // empty tone field.
    return ok && is_digits(s, 1, 3) && (v == 0 || (v >= 64 && v <= 113) || v == 127 || (v >= 128 && v <= 231));
}

// Checks only the characters and a length of 1 to 10; their arrangement is not checked.
bool is_tgid(const QString &s)
{
    if (s.isEmpty() || s.size() > 10)
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('i') || c == QLatin1Char('I');
    });
}

// Exactly ten characters, each from allowed: "12" for QGL keys, "012" for each QSL page.
bool is_keys(const QString &s, const QString &allowed)
{
    return s.size() == 10 && std::all_of(s.begin(), s.end(), [&](QChar c) { return allowed.contains(c); });
}

// Any integer parses, negative included; the record lookup decides whether it exists. *out is
// written only on success.
bool is_index(const QString &text, int *out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        *out = v;
    return ok;
}

// Per-field checks of the set commands; an empty field keeps the stored value.
using Check = bool (*)(const QString &);

bool chk_name(const QString &s) { return is_name(s); }
bool chk_sys_qkey(const QString &s) { return s == QLatin1String(".") || is_int(s, 0, 99); }
bool chk_grp_qkey(const QString &s) { return s == QLatin1String(".") || is_int(s, 0, 9); }
bool chk_hold(const QString &s) { return is_int(s, 0, 255); }
bool chk_switch(const QString &s) { return is_switch(s); }
bool chk_delay(const QString &s) { return is_int(s, 0, 5); }
bool chk_sys_mod(const QString &s) { return s == "AUTO" || s == "FM" || s == "NFM"; }
bool chk_apco(const QString &s) { return s == "AUTO" || s == "MAN" || s == "DFLT"; }
bool chk_apco_thr(const QString &s) { return is_int(s, 0, 20); }
bool chk_alert(const QString &s) { return is_int(s, 0, 9); }
bool chk_level(const QString &s) { return is_int(s, 0, 15); }
bool chk_fleet(const QString &s) { return is_int(s, 0, 16); }
bool chk_custom_fleet(const QString &s)
{
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](QChar c) { return QStringLiteral("0123456789ABCDEFabcdef").contains(c); });
}
bool chk_freq(const QString &s) { return is_freq(s); }
bool chk_chan_freq(const QString &s) { return is_channel_freq(s); }
bool chk_step(const QString &s) { return is_digits(s, 1, 5); }
bool chk_offset(const QString &s) { return is_int(s, 380, 759); }
bool chk_chan_mod(const QString &s) { return s == "AUTO" || s == "FM" || s == "NFM" || s == "AM" || s == "WFM"; }
bool chk_tone(const QString &s) { return is_tone(s); }
bool chk_tgid(const QString &s) { return is_tgid(s); }
bool chk_lcn(const QString &s) { return is_digits(s, 1, 4); }
bool chk_any_int(const QString &s) { return is_int(s, -100000, 100000); }
bool chk_bp_step(const QString &s) { return kStepCodes.contains(s); }

// Entry i checks value i of the set command after the index, so each table's size is the exact
// field count that apply demands.
const Check kSinChecks[] = {chk_name, chk_sys_qkey, chk_hold, chk_switch, chk_delay, chk_switch,
                            chk_sys_mod, chk_switch, chk_apco, chk_apco_thr};
const Check kTrnChecks[] = {chk_switch, chk_switch, chk_switch, chk_switch, chk_switch, chk_switch, chk_alert,
                            chk_level, chk_fleet, chk_custom_fleet, chk_freq, chk_step, chk_offset, chk_freq,
                            chk_step, chk_offset, chk_freq, chk_step, chk_offset, chk_switch};
const Check kGinChecks[] = {chk_name, chk_grp_qkey, chk_switch};
const Check kCinChecks[] = {chk_name, chk_chan_freq, chk_chan_mod, chk_tone, chk_switch,
                            chk_switch, chk_switch, chk_switch, chk_alert, chk_level};
const Check kTinChecks[] = {chk_name, chk_tgid, chk_switch, chk_switch, chk_alert, chk_level};

// Applies `values` over `stored` (empty keeps); false and nothing changed when one fails its check.
template <size_t N>
bool apply(QStringList &stored, int first, const QStringList &values, const Check (&checks)[N])
{
    // Two passes: every value is checked before any is stored, so a rejected command leaves the
    // record as it was. first offsets into stored; SIN passes 1, so a set never changes the system
    // type in f[0].
    if (static_cast<size_t>(values.size()) != N)
        return false;
    for (size_t i = 0; i < N; ++i)
        if (!values.at(i).isEmpty() && !checks[i](values.at(i)))
            return false;
    for (size_t i = 0; i < N; ++i)
        if (!values.at(i).isEmpty())
            stored[first + static_cast<int>(i)] = values.at(i);
    return true;
}

QStringList default_trn()
{
    // Twenty values, one for each kTrnChecks entry, so a TRN set of twenty fields lines up with
    // them.
    return {"0", "0", "1", "0", "0", "0", "0", "0", "0", "00000000", "00000000", "0", "380",
            "00000000", "0", "380", "00000000", "0", "380", "1"};
}

QStringList default_mcp()
{
    QStringList l;
    // Six rows of two frequencies, a step and an offset: 24 values, the count on_mcp requires
    // after the index.
    for (int r = 0; r < 6; ++r)
        l << "00000000" << "00000000" << "0" << "0";
    return l;
}

QString join(const QString &word, const QStringList &fields)
{
    // An empty list gives the bare word with no comma.
    return fields.isEmpty() ? word : word + QLatin1Char(',') + fields.join(QLatin1Char(','));
}

} // namespace

// clear sets every QSL key to '1' and restarts index allocation at 1.
SimScanner::SimScanner() { clear(); }

bool SimScanner::is_type_word(const QString &word) { return kTypeWords.contains(word); }

bool SimScanner::is_trunk_type(const QString &word)
{
    return is_type_word(word) && word != QLatin1String("CNV") && word != QLatin1String("RACE");
}

void SimScanner::clear()
{
    // Program mode, capacity and the live and scope state are not touched here.
    m_recs.clear();
    m_systems.clear();
    m_qsl = QString(100, QLatin1Char('1'));
    m_next_index = 1;
    m_search_lockouts.clear();
    m_glf_cursor = 0;
    m_settings.clear();
}

int SimScanner::allocate(Kind kind, int parent)
{
    // Fails at capacity before searching. The loop tries each of the 32767 indexes at most once.
    if (used() >= capacity)
        return -1;
    // Indexes are 16-bit on the scanner; wrap round and skip those in use.
    for (int tries = 0; tries < 32767; ++tries) {
        const int idx = m_next_index;
        // Example: when m_next_index is 32767, the next search starts at 1. Indexes freed by DSY
        // are reused only once the counter comes round to them.
        m_next_index = m_next_index >= 32767 ? 1 : m_next_index + 1;
        if (m_recs.find(idx) == m_recs.end()) {
            Record r;
            r.kind = kind;
            r.parent = parent;
            m_recs[idx] = r;
            return idx;
        }
    }
    return -1;
}

void SimScanner::remove_record(int index)
{
    auto it = m_recs.find(index);
    if (it == m_recs.end())
        return;
    // Copies of children and site are taken before the recursion. Descendants go depth-first, then
    // the record itself. The index is not removed from any list; on_dsy drops it from m_systems.
    const std::vector<int> kids = it->second.children;
    const int site = it->second.site;
    for (int k : kids)
        remove_record(k);
    if (site > 0)
        remove_record(site);
    m_recs.erase(index);
}

SimScanner::Record *SimScanner::find_any(int index)
{
    auto it = m_recs.find(index);
    return it == m_recs.end() ? nullptr : &it->second;
}

SimScanner::Record *SimScanner::find(int index, Kind kind)
{
    Record *r = find_any(index);
    return r && r->kind == kind ? r : nullptr;
}

const SimScanner::Record *SimScanner::record(int index) const
{
    auto it = m_recs.find(index);
    return it == m_recs.end() ? nullptr : &it->second;
}

int SimScanner::next_of(const std::vector<int> &list, int index) const
{
    auto it = std::find(list.begin(), list.end(), index);
    // Linear search; -1 both past the ends and for an index not in the list.
    if (it == list.end() || it + 1 == list.end())
        return -1;
    return *(it + 1);
}

int SimScanner::prev_of(const std::vector<int> &list, int index) const
{
    auto it = std::find(list.begin(), list.end(), index);
    if (it == list.end() || it == list.begin())
        return -1;
    return *(it - 1);
}

// -1 for an empty list, the same marker a chain end uses.
QString SimScanner::head(const std::vector<int> &list) { return QString::number(list.empty() ? -1 : list.front()); }
QString SimScanner::tail(const std::vector<int> &list) { return QString::number(list.empty() ? -1 : list.back()); }

int SimScanner::new_system(const QString &type)
{
    const bool trunk = is_trunk_type(type);
    // Room for both records is checked up front, so the site allocation cannot fail after the
    // system exists.
    if (used() + (trunk ? 2 : 1) > capacity)
        return -1;
    const int idx = allocate(Kind::System, -1);
    Record &r = m_recs[idx];
    // The type followed by ten defaults, matching kSinChecks because SIN sets start at field 1.
    r.f = {type, QString(), ".", "2", "0", "2", "0", "AUTO", "0", "AUTO", "8"};
    if (trunk) {
        r.trn = default_trn();
        r.mcp = default_mcp();
        const int site = allocate(Kind::Site, idx);
        // Looked up again rather than through r, after the second allocate has inserted the site
        // into the map.
        m_recs[idx].site = site;
    }
    m_systems.push_back(idx);
    return idx;
}

QString SimScanner::handle(const QString &raw)
{
    QString line = raw;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    if (line.trimmed().isEmpty())
        return QString();
    // Only the word is trimmed. Fields keep their spaces, which is_int then rejects in set values.
    QStringList p = line.split(QLatin1Char(','));
    const QString word = p.takeFirst().trimmed();

    // Checked before any dispatch: a memory word outside program mode answers NG whatever its
    // fields. Settings words answer only inside program mode, and live words only outside it.
    if (kMemoryWords.contains(word) && !m_program)
        return word + QStringLiteral(",NG");
    if (SimScope::handles(word))
        return m_scope.handle(word, p, m_program, m_settings);
    if (SimSettings::handles(word))
        return m_program ? m_settings.handle(word, p) : word + QStringLiteral(",NG");

    if (SimLive::handles(word))
        return m_program ? word + QStringLiteral(",NG") : live.handle(word, p);
    if (word == "MDL")
        return "MDL," + model;
    if (word == "VER")
        return "VER," + firmware;
    if (word == "PRG") {
        m_program = true;
        return "PRG,OK";
    }
    if (word == "EPG") {
        m_program = false;
        return "EPG,OK";
    }
    // Needs at least two fields; their values are not checked.
    if (word == "KEY")
        return p.size() >= 2 ? QStringLiteral("KEY,OK") : QStringLiteral("KEY,ERR");
    if (word == "POF")
        return "POF,OK";
    if (word == "SCT")
        return "SCT," + QString::number(m_systems.size());
    if (word == "SIH")
        return "SIH," + head(m_systems);
    if (word == "SIT")
        return "SIT," + tail(m_systems);
    // Whole percent of capacity used, rounded down: 50 records of 200 give 25. A capacity of 0
    // reads as 100.
    if (word == "MEM")
        return "MEM," + QString::number(capacity > 0 ? used() * 100 / capacity : 100);
    if (word == "SIN")
        return on_sin(p);
    if (word == "TRN")
        return on_trn(p);
    if (word == "GIN")
        return on_gin(p);
    if (word == "CIN")
        return on_cin(p);
    if (word == "TIN")
        return on_tin(p);
    if (word == "TFQ")
        return on_tfq(p);
    if (word == "MCP")
        return on_mcp(p);
    if (word == "QGL")
        return on_qgl(p);
    if (word == "QSL")
        return on_qsl(p);
    if (word == "GLI")
        return on_gli(p);
    if (word == "CSY")
        return on_csy(p);
    if (word == "AGC")
        return on_agc(p, false);
    if (word == "AGT")
        return on_agc(p, true);
    if (word == "ACC")
        return on_acc(p);
    if (word == "ACT")
        return on_act(p);
    if (word == "DSY")
        return on_dsy(p);
    if (word == "GLF" || word == "LOF" || word == "ULF")
        return on_search_lockout(word, p);
    if (word == "CLR") {
        if (!p.isEmpty())
            return "CLR,ERR";
        clear();
        return "CLR,OK";
    }
    // An unknown word answers a bare ERR without the word.
    return QStringLiteral("ERR");
}

QString SimScanner::on_sin(const QStringList &p)
{
    int idx = 0;
    if (p.isEmpty() || !is_index(p.at(0), &idx))
        return "SIN,ERR";
    Record *r = find(idx, Kind::System);
    if (!r)
        return "SIN,ERR";
    // Read reply: the stored fields, then the previous and next system, then the site index twice
    // for a trunk system or its first and last group otherwise, then "0".
    if (p.size() == 1) {
        const bool trunk = is_trunk_type(r->f.at(0));
        QStringList out = r->f;
        out << QString::number(prev_of(m_systems, idx)) << QString::number(next_of(m_systems, idx));
        if (trunk)
            out << QString::number(r->site) << QString::number(r->site);
        else
            out << head(r->children) << tail(r->children);
        out << "0";
        return join("SIN", out);
    }
    // A set needs exactly ten values after the index; empty ones keep the stored value.
    if (!apply(r->f, 1, p.mid(1), kSinChecks))
        return "SIN,ERR";
    return "SIN,OK";
}

QString SimScanner::on_trn(const QStringList &p)
{
    int idx = 0;
    if (p.isEmpty() || !is_index(p.at(0), &idx))
        return "TRN,ERR";
    Record *r = find(idx, Kind::System);
    if (!r || !is_trunk_type(r->f.at(0)))
        return "TRN,ERR";
    // Read reply: the twenty TRN values, then the first and last group.
    if (p.size() == 1)
        return join("TRN", QStringList(r->trn) << head(r->children) << tail(r->children));
    if (!apply(r->trn, 0, p.mid(1), kTrnChecks))
        return "TRN,ERR";
    return "TRN,OK";
}

QString SimScanner::on_gin(const QStringList &p)
{
    int idx = 0;
    if (p.isEmpty() || !is_index(p.at(0), &idx))
        return "GIN,ERR";
    // Sites are read through GIN as well. A site reply uses "S", the system's name, fixed fields,
    // -1 for both neighbours and its first and last trunk frequency.
    Record *r = find_any(idx);
    if (!r || (r->kind != Kind::Group && r->kind != Kind::Site))
        return "GIN,ERR";
    const Record &sys = m_recs[r->parent];
    if (p.size() == 1) {
        if (r->kind == Kind::Site)
            return join("GIN", {"S", sys.f.at(1), ".", "0", QString::number(r->parent), "-1", "-1",
                                head(r->children), tail(r->children)});
        const bool trunk = is_trunk_type(sys.f.at(0));
        // Unlike SIN, GIN, CIN, TIN and TFQ give the next index before the previous one.
        return join("GIN", {trunk ? "T" : "C", r->f.at(0), r->f.at(1), r->f.at(2), QString::number(r->parent),
                            QString::number(next_of(sys.children, idx)), QString::number(prev_of(sys.children, idx)),
                            head(r->children), tail(r->children)});
    }
    // A site can be read but not set.
    if (r->kind != Kind::Group || !apply(r->f, 0, p.mid(1), kGinChecks))
        return "GIN,ERR";
    return "GIN,OK";
}

QString SimScanner::on_cin(const QStringList &p)
{
    int idx = 0;
    if (p.isEmpty() || !is_index(p.at(0), &idx))
        return "CIN,ERR";
    Record *r = find(idx, Kind::Channel);
    if (!r)
        return "CIN,ERR";
    // The parent always exists, since removal takes a record's descendants with it.
    const Record &grp = m_recs[r->parent];
    if (p.size() == 1)
        return join("CIN", QStringList(r->f) << QString::number(r->parent)
                                               << QString::number(next_of(grp.children, idx))
                                               << QString::number(prev_of(grp.children, idx)));
    QStringList values = p.mid(1);
    // An empty tone field means no tone, not "keep".
    const bool no_tone = values.size() == 10 && values.at(3).isEmpty();
    if (!apply(r->f, 0, values, kCinChecks))
        return "CIN,ERR";
    if (no_tone)
        r->f[3] = "0";
    return "CIN,OK";
}

QString SimScanner::on_tin(const QStringList &p)
{
    int idx = 0;
    if (p.isEmpty() || !is_index(p.at(0), &idx))
        return "TIN,ERR";
    Record *r = find(idx, Kind::Talkgroup);
    if (!r)
        return "TIN,ERR";
    const Record &grp = m_recs[r->parent];
    if (p.size() == 1)
        return join("TIN", QStringList(r->f) << QString::number(r->parent)
                                               << QString::number(next_of(grp.children, idx))
                                               << QString::number(prev_of(grp.children, idx)));
    if (!apply(r->f, 0, p.mid(1), kTinChecks))
        return "TIN,ERR";
    return "TIN,OK";
}

QString SimScanner::on_tfq(const QStringList &p)
{
    int idx = 0;
    if (p.isEmpty() || !is_index(p.at(0), &idx))
        return "TFQ,ERR";
    Record *r = find(idx, Kind::TrunkFreq);
    if (!r)
        return "TFQ,ERR";
    const Record &site = m_recs[r->parent];
    if (p.size() == 1)
        return join("TFQ", {r->f.at(0), r->f.at(1), "", "", QString::number(next_of(site.children, idx)),
                            QString::number(prev_of(site.children, idx))});
    // "TFQ,idx,freq,lcn," : the set command ends with an empty field.
    if (p.size() != 4 || !p.at(3).isEmpty() || !is_freq(p.at(1)) || (!p.at(2).isEmpty() && !chk_lcn(p.at(2))))
        return "TFQ,ERR";
    // Unlike apply, an empty LCN is stored as empty rather than kept.
    r->f[0] = p.at(1);
    r->f[1] = p.at(2);
    return "TFQ,OK";
}

QString SimScanner::on_mcp(const QStringList &p)
{
    int idx = 0;
    if (p.isEmpty() || !is_index(p.at(0), &idx))
        return "MCP,ERR";
    Record *r = find(idx, Kind::System);
    // Only M82C systems have MCP rows.
    if (!r || r->f.at(0) != QLatin1String("M82C"))
        return "MCP,ERR";
    if (p.size() == 1)
        return join("MCP", r->mcp);
    if (p.size() != 25)
        return "MCP,ERR";
    // Defaults are filled and checks run on a copy, so a rejected row leaves r->mcp untouched.
    QStringList v = p.mid(1);
    for (int row = 0; row < 6; ++row) {
        for (int e = 0; e < 2; ++e) {
            QString &s = v[4 * row + e];
            if (s.isEmpty())
                s = "00000000";
            else if (!is_freq(s))
                return "MCP,ERR";
        }
        QString &step = v[4 * row + 2];
        // "0" is the step of a row not in use, as the memory dump writes it.
        if (step.isEmpty())
            step = "0";
        else if (step != QLatin1String("0") && !chk_bp_step(step))
            return "MCP,ERR";
        QString &off = v[4 * row + 3];
        if (off.isEmpty())
            off = "0";
        else if (!chk_any_int(off))
            return "MCP,ERR";
    }
    r->mcp = v;
    return "MCP,OK";
}

QString SimScanner::on_qgl(const QStringList &p)
{
    int idx = 0;
    if (p.isEmpty() || !is_index(p.at(0), &idx))
        return "QGL,ERR";
    Record *r = find(idx, Kind::System);
    if (!r)
        return "QGL,ERR";
    if (p.size() == 1)
        return "QGL," + r->qgl;
    if (p.size() != 2 || !is_keys(p.at(1), "12"))
        return "QGL,ERR";
    r->qgl = p.at(1);
    return "QGL,OK";
}

QString SimScanner::on_qsl(const QStringList &p)
{
    // With no fields, the 100-character key string is read back as ten pages of ten.
    if (p.isEmpty()) {
        QStringList pages;
        for (int k = 0; k < 10; ++k)
            pages << m_qsl.mid(10 * k, 10);
        return join("QSL", pages);
    }
    if (p.size() != 10)
        return "QSL,ERR";
    for (const QString &page : p)
        if (!is_keys(page, "012"))
            return "QSL,ERR";
    m_qsl = p.join(QString());
    return "QSL,OK";
}

QString SimScanner::on_gli(const QStringList &p)
{
    int idx = 0;
    if (p.size() != 1 || !is_index(p.at(0), &idx))
        return "GLI,ERR";
    Record *r = find(idx, Kind::System);
    if (!r)
        return "GLI,ERR";
    // GLI and GLF each read one entry per call, then "-1", then start over. With lockouts A and B,
    // calls give A, B, -1, A, and so on.
    if (r->lockout_cursor >= r->lockouts.size()) {
        r->lockout_cursor = 0;
        return "GLI,-1";
    }
    return "GLI," + r->lockouts.at(r->lockout_cursor++);
}

QString SimScanner::on_search_lockout(const QString &word, const QStringList &p)
{
    if (word == "GLF") {
        if (!p.isEmpty())
            return "GLF,ERR";
        if (m_glf_cursor >= m_search_lockouts.size()) {
            m_glf_cursor = 0;
            return "GLF,-1";
        }
        return "GLF," + m_search_lockouts.at(m_glf_cursor++);
    }
    // The frequency must be exactly eight characters, e.g. "00250000".
    if (p.size() != 1 || p.at(0).size() != 8 || !is_int(p.at(0), 250000, 13000000))
        return word + ",ERR";
    // Any change of the list restarts the GLF reading.
    m_glf_cursor = 0;
    // LOF never adds a duplicate; ULF removes every copy.
    if (word == "LOF" && !m_search_lockouts.contains(p.at(0)))
        m_search_lockouts << p.at(0);
    if (word == "ULF")
        m_search_lockouts.removeAll(p.at(0));
    return word + ",OK";
}

QString SimScanner::on_csy(const QStringList &p)
{
    if (p.size() != 1 || !is_type_word(p.at(0)))
        return "CSY,ERR";
    // The reply is the new system's index, or -1 when memory is full.
    return "CSY," + QString::number(new_system(p.at(0)));
}

QString SimScanner::on_agc(const QStringList &p, bool trunk)
{
    const QString word = trunk ? "AGT" : "AGC";
    int idx = 0;
    if (p.size() != 1 || !is_index(p.at(0), &idx))
        return word + ",ERR";
    Record *sys = find(idx, Kind::System);
    // AGC only fits conventional systems and AGT only trunk ones; a mismatch is ERR, while a full
    // memory gives "-1".
    if (!sys || is_trunk_type(sys->f.at(0)) != trunk)
        return word + ",ERR";
    const int g = allocate(Kind::Group, idx);
    if (g < 0)
        return word + ",-1";
    // Three defaults, one per kGinChecks entry.
    m_recs[g].f = {QString(), ".", "0"};
    m_recs[idx].children.push_back(g);
    return word + "," + QString::number(g);
}

QString SimScanner::on_acc(const QStringList &p)
{
    int idx = 0;
    if (p.size() != 1 || !is_index(p.at(0), &idx))
        return "ACC,ERR";
    Record *r = find_any(idx);
    if (!r)
        return "ACC,ERR";
    // On a site, ACC adds a trunk frequency.
    if (r->kind == Kind::Site) {
        const int t = allocate(Kind::TrunkFreq, idx);
        if (t < 0)
            return "ACC,-1";
        m_recs[t].f = {"00000000", ""};
        m_recs[idx].children.push_back(t);
        return "ACC," + QString::number(t);
    }
    // Channels go only into conventional groups; trunk groups take talkgroups through ACT.
    if (r->kind != Kind::Group || is_trunk_type(m_recs[r->parent].f.at(0)))
        return "ACC,ERR";
    const int c = allocate(Kind::Channel, idx);
    if (c < 0)
        return "ACC,-1";
    // Ten defaults, matching kCinChecks.
    m_recs[c].f = {QString(), "00000000", "AUTO", "0", "0", "0", "0", "0", "0", "0"};
    m_recs[idx].children.push_back(c);
    return "ACC," + QString::number(c);
}

QString SimScanner::on_act(const QStringList &p)
{
    int idx = 0;
    if (p.size() != 1 || !is_index(p.at(0), &idx))
        return "ACT,ERR";
    Record *r = find(idx, Kind::Group);
    if (!r || !is_trunk_type(m_recs[r->parent].f.at(0)))
        return "ACT,ERR";
    const int t = allocate(Kind::Talkgroup, idx);
    if (t < 0)
        return "ACT,-1";
    // Six defaults, matching kTinChecks.
    m_recs[t].f = {QString(), "0", "0", "0", "0", "0"};
    m_recs[idx].children.push_back(t);
    return "ACT," + QString::number(t);
}

QString SimScanner::on_dsy(const QStringList &p)
{
    int idx = 0;
    if (p.size() != 1 || !is_index(p.at(0), &idx) || !find(idx, Kind::System))
        return "DSY,ERR";
    // Removes the system with all its groups, members and site, then drops it from the system
    // order.
    remove_record(idx);
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), idx), m_systems.end());
    return "DSY,OK";
}

// ---- memory file ----

bool SimScanner::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "can't open " + path;
        return false;
    }
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    return load_text(lines, error);
}

bool SimScanner::load_text(const QStringList &lines, QString *error)
{
    const int saved_capacity = capacity;
    // Loading is not limited by the configured capacity; the saved value comes back on both
    // failure and success.
    capacity = 32767;
    // Memory is cleared first, so a failed load leaves only what was built before the bad line.
    clear();
    int sys = -1, grp = -1, n = 0;
    // n is captured by reference, so the message names the line being read; it counts from 1,
    // blank and comment lines included.
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(n).arg(why);
        capacity = saved_capacity;
        return false;
    };
    // The handlers are called directly, so program-mode gating does not apply while loading. sys
    // and grp track the latest SYS and GRP, and the records after them attach there.
    for (const QString &raw : lines) {
        ++n;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList it = line.split(QLatin1Char(','));
        const QString tag = it.takeFirst();
        if (tag == "QSL") {
            if (on_qsl(it) != "QSL,OK")
                return fail("bad QSL");
        } else if (SimSettings::handles(tag)) {
            if (m_settings.handle(tag, it) != tag + ",OK")
                return fail("bad " + tag);
        } else if (tag == "LOF") {
            if (on_search_lockout(tag, it) != "LOF,OK")
                return fail("bad LOF");
        } else if (tag == "SYS") {
            if (it.isEmpty() || !is_type_word(it.at(0)))
                return fail("bad system type");
            sys = new_system(it.at(0));
            grp = -1;
            QStringList values = it.mid(1);
            // Short SYS lines are padded, so missing fields keep new_system's defaults.
            while (values.size() < 10)
                values << QString();
            if (!apply(m_recs[sys].f, 1, values, kSinChecks))
                return fail("bad system values");
        } else if (sys < 0) {
            return fail(tag + " before any SYS");
        } else if (tag == "TRN") {
            if (!is_trunk_type(m_recs[sys].f.at(0)) || !apply(m_recs[sys].trn, 0, it, kTrnChecks))
                return fail("bad TRN");
        } else if (tag == "QGL") {
            if (it.size() != 1 || !is_keys(it.at(0), "12"))
                return fail("bad QGL");
            m_recs[sys].qgl = it.at(0);
        } else if (tag == "MCP") {
            // The current system's index is put in front so on_mcp sees its usual command form.
            if (on_mcp(QStringList{QString::number(sys)} + it) != "MCP,OK")
                return fail("bad MCP");
        } else if (tag == "GLI") {
            if (it.size() != 1 || !is_tgid(it.at(0)))
                return fail("bad GLI");
            m_recs[sys].lockouts << it.at(0);
        } else if (tag == "TFQ") {
            // The trunk frequency is created under the system's site through on_acc, then filled
            // through on_tfq with the trailing empty field that command requires.
            const QString r = on_acc({QString::number(m_recs[sys].site)});
            if (!r.startsWith("ACC,") || r == "ACC,ERR")
                return fail("TFQ in a system without a site");
            while (it.size() < 2)
                it << QString();
            if (on_tfq(QStringList{r.mid(4), it.at(0), it.at(1), QString()}) != "TFQ,OK")
                return fail("bad TFQ");
        } else if (tag == "GRP") {
            // The group kind follows the system type, so GRP works for both conventional and trunk
            // systems.
            const QString r = on_agc({QString::number(sys)}, is_trunk_type(m_recs[sys].f.at(0)));
            grp = r.section(',', 1).toInt();
            while (it.size() < 3)
                it << QString();
            if (!apply(m_recs[grp].f, 0, it, kGinChecks))
                return fail("bad GRP");
        } else if (tag == "CIN" || tag == "TIN") {
            if (grp < 0)
                return fail(tag + " before any GRP");
            const bool tin = tag == "TIN";
            // TIN lines go through ACT and CIN lines through ACC, so a line in the wrong kind of
            // group gets ERR.
            const QString r = tin ? on_act({QString::number(grp)}) : on_acc({QString::number(grp)});
            if (r.endsWith(",ERR"))
                return fail(tag + " in the wrong kind of group");
            const int idx = r.section(',', 1).toInt();
            while (it.size() < (tin ? 6 : 10))
                it << QString();
            const bool ok = tin ? apply(m_recs[idx].f, 0, it, kTinChecks) : apply(m_recs[idx].f, 0, it, kCinChecks);
            if (!ok)
                return fail("bad " + tag);
        } else {
            return fail("unknown record " + tag);
        }
    }
    capacity = saved_capacity;
    return true;
}

QStringList SimScanner::dump_lines() const
{
    QStringList out;
    // The order matches what load_text needs: global lines first, then each system followed by its
    // trunk data, groups and their members.
    out << "# scanner_sim memory";
    QStringList pages;
    for (int k = 0; k < 10; ++k)
        pages << m_qsl.mid(10 * k, 10);
    out << join("QSL", pages);
    for (const QString &f : m_search_lockouts)
        out << "LOF," + f;
    out << m_settings.dump_lines();
    for (int s : m_systems) {
        const Record &sys = m_recs.at(s);
        out << join("SYS", sys.f);
        out << "QGL," + sys.qgl;
        if (is_trunk_type(sys.f.at(0))) {
            out << join("TRN", sys.trn);
            if (sys.f.at(0) == "M82C")
                out << join("MCP", sys.mcp);
            for (const QString &id : sys.lockouts)
                out << "GLI," + id;
            // TFQ lines carry the two stored fields, frequency and LCN, which load_text pads and
            // replays.
            for (int t : m_recs.at(sys.site).children)
                out << join("TFQ", m_recs.at(t).f);
        }
        for (int g : sys.children) {
            const Record &grp = m_recs.at(g);
            out << join("GRP", grp.f);
            for (int c : grp.children) {
                const Record &ch = m_recs.at(c);
                // The record kind, not the system type, picks the tag.
                out << join(ch.kind == Kind::Talkgroup ? "TIN" : "CIN", ch.f);
            }
        }
    }
    return out;
}

bool SimScanner::dump(const QString &path, QString *error) const
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier dump in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = "can't write " + path;
        return false;
    }
    // Written as Latin-1, one line each, ending with a newline.
    const QByteArray text = (dump_lines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1();
    f.write(text);
    if (!f.commit()) {
        if (error)
            *error = "can't write " + path;
        return false;
    }
    return true;
}
