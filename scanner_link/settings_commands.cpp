/*
 * Converts between the scanner's settings replies and ScannerSettings, and builds the set commands
 * that write those settings back. Each apply function takes one reply line and stores its fields
 * in the settings; a value outside its list or range leaves the setting as it was. Each set
 * function turns the same settings into a command through CommandBuilder, and some return nothing
 * when there is no valid value to send. read_plan gives the read queries in the order they run,
 * each with the reply shape it accepts, its apply function and an optional progress value;
 * write_plan gives the set commands in their own order. The ten-record lists (BBS, TON, CSP)
 * number their records 1..9 and then 0.
 */
#include "scanner_link/settings_commands.h"

#include "core/numtext.h"
#include "core/validators.h"

namespace setcmd {

namespace {

using proto::CommandBuilder;

// Field k as the plain reader takes it, and with its quotes dropped (n: the
// last field index a good reply has, 0 for any).
QString gf(const QString &reply, int k) { return get_field(reply, k); }
QString gq(const QString &reply, int k, int n = 0) { return get_field_q(reply, k, n); }

// Only an exact "1" reads as ticked, so "", "01" or " 1" give 0; first_flag_in looks at the first
// character only, so "1x" gives 1; flag_out sends "1" only for 1, so 2 or -1 go out as "0".
int flag_in(const QString &field) { return field == QLatin1String("1") ? 1 : 0; }
int first_flag_in(const QString &field) { return flag_in(field.left(1)); }
QString flag_out(int tick) { return tick == 1 ? QStringLiteral("1") : QStringLiteral("0"); }

// A field's numeric value as a list position; one outside the list changes nothing.
void pos_in(int &target, const QString &field, int list_size)
{
    // Example with list_size 6: "3" sets position 3, while "6" or "-1" leave the target as it was.
    const int v = num::ival(field);
    if (v >= 0 && v < list_size)
        target = v;
}
// A negative position, meaning nothing chosen, goes out as an empty field.
QString pos_out(int pos) { return pos < 0 ? QString() : QString::number(pos); }

void word_in(int &target, const QString &field, const QStringList &words)
{
    // Matching is exact and case-sensitive, and the first equal word wins; a word not in the list
    // leaves the target unchanged.
    const int i = static_cast<int>(words.indexOf(field));
    if (i >= 0)
        target = i;
}
// A position outside the list gives an empty field rather than a wrong word.
QString word_out(int pos, const QStringList &words) { return pos >= 0 && pos < words.size() ? words.at(pos) : QString(); }

// The entry whose text is the field, in a list of texts.
void entry_in(int &target, const QString &field, const QStringList &entries) { word_in(target, field, entries); }
QString entry_out(int pos, const QStringList &entries) { return word_out(pos, entries); }

QString number_out(const QString &text) { return num::text(num::val(text)); }
QString text_out(const QString &text) { return clean_name(text); }

// Delay lists 0..5 where the read takes a value above 5, or one that isn't a number, as 1.
void delay_in(int &target, const QString &field)
{
    // Example: "7" or a non-number gives position 1, and "3" gives position 3.
    if (!num::is_numeric(field) || num::val(field) > 5)
        target = 1;
    else
        pos_in(target, field, 6);
}

// Row of a ten-record list for record 1..9, 0; -1 for any other.
int row_of_record(int record)
{
    // Example: record 1 is row 0, record 9 is row 8, record 0 is row 9, and record 10 gives -1;
    // record_of_row maps the other way.
    if (record >= 1 && record <= 9)
        return record - 1;
    return record == 0 ? 9 : -1;
}

// Digits and at most one point after leading blanks, as format_freq expects.
bool plain_freq(const QString &text)
{
    // Leading blanks are skipped, but a blank after them, a sign or a second point makes the text
    // not plain; an empty or all-blank text is not plain either.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    // A lone "." still counts as plain, because only one of the two flags has to be set.
    return digit || point;
}

} // namespace

// ---- encodings ----

QString freq_to_wire(const QString &text)
{
    QString t = text;
    // Text that is not plain is read as a number; zero, a negative value or no value becomes an
    // empty text before format_freq sees it.
    if (!plain_freq(t))
        t = num::val(t) > 0 ? num::text(num::val(t)) : QString();
    QString f = format_freq(t, 8, 5);
    // The wire form has no point, so freq_from_wire later depends on where the digits sit.
    f.remove(QLatin1Char('.'));
    return f;
}

// Reads the first four characters as the part before the point and the next four as the part after
// it; anything past eight characters is dropped.
QString freq_from_wire(const QString &field) { return field.left(4) + QLatin1Char('.') + field.mid(4, 4); }

// Tones go out in tenths, rounded by num::nearest: a text of 123.4 goes out as 1234, and
// tone_from_wire divides by ten to give 123.4 back.
QString tone_to_wire(const QString &text) { return num::text(num::nearest(num::val(text) * 10)); }

QString tone_from_wire(const QString &field) { return num::text(num::val(field) / 10); }

// A stored position indexes these lists, so reordering a list changes what every saved position
// means, in both directions.
QStringList step_words()
{
    return {QStringLiteral("AUTO"), QStringLiteral("500"),  QStringLiteral("625"),  QStringLiteral("750"),
            QStringLiteral("833"),  QStringLiteral("1000"), QStringLiteral("1250"), QStringLiteral("1500"),
            QStringLiteral("2000"), QStringLiteral("2500"), QStringLiteral("5000"), QStringLiteral("10000")};
}
QStringList mode_words()
{
    return {QStringLiteral("AUTO"), QStringLiteral("AM"), QStringLiteral("FM"), QStringLiteral("NFM"), QStringLiteral("WFM")};
}
QStringList apco_words() { return {QStringLiteral("AUTO"), QStringLiteral("MAN"), QStringLiteral("DFLT")}; }
QStringList tone_mode_words() { return {QStringLiteral("AUTO"), QStringLiteral("FM"), QStringLiteral("NFM")}; }
QStringList backlight_words()
{
    return {QStringLiteral("IF"), QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("KY"), QStringLiteral("SQ")};
}
QStringList pause_words()
{
    return {QStringLiteral("3"),  QStringLiteral("5"),  QStringLiteral("10"), QStringLiteral("15"),
            QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("INF")};
}
QStringList alert_letters() { return {QStringLiteral("N"), QStringLiteral("B"), QStringLiteral("L"), QStringLiteral("A")}; }
// Used only for writing; apply_ton maps the replies "30" and "INF" to positions 6 and 7 itself.
QStringList tone_delay_words()
{
    return {QStringLiteral("0"), QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),
            QStringLiteral("4"), QStringLiteral("5"),  QStringLiteral("30"), QStringLiteral("INF")};
}

// No range check: row 9 gives record 0, and any other row, including one out of range, gives row +
// 1.
int record_of_row(int row) { return row == 9 ? 0 : row + 1; }

// ---- replies ----

void apply_pwt(ScannerSettings &s, const QString &reply) { entry_in(s.Combo16[0], gq(reply, 1), scanset::agc_list(0)); }

void apply_ags(ScannerSettings &s, const QString &reply)
{
    for (int k = 1; k <= 6; ++k)
        entry_in(s.Combo16[k], gq(reply, k), scanset::agc_list(k));
}

void apply_cnt(ScannerSettings &s, const QString &reply)
{
    // The reply counts from 1 and the position from 0: "8" sets position 7, while "0" or "16"
    // leave concombo as it was.
    const int v = num::ival(gq(reply, 1)) - 1;
    if (v >= 0 && v < 15)
        s.concombo = v;
}

void apply_ssp(ScannerSettings &s, int record, const QString &reply)
{
    // Record n fills row n - 1; a record outside 1..kServiceRows changes nothing, and field 1 is
    // not read.
    const int j = record - 1;
    if (j < 0 || j >= scanset::kServiceRows)
        return;
    delay_in(s.ssdelay[j], gq(reply, 2));
    s.ssatt[j] = flag_in(gq(reply, 3));
    // The hold text is kept as it came; set_ssp reformats it through number_out on the way out.
    s.ssholt[j] = gq(reply, 4);
    s.sslock[j] = flag_in(gq(reply, 5));
}

void apply_csg(ScannerSettings &s, const QString &reply)
{
    const QString keys = gq(reply, 1);
    // A key text shorter than ten characters leaves every key as it was.
    if (keys.size() < 10)
        return;
    // Character i (0-based) is key i + 1; the tenth is key 0, which is Check15(10).
    for (int i = 0; i < 10; ++i)
        s.Check15[i + 1] = keys.at(i) == QLatin1Char('0') ? 1 : 0;
}

void apply_sgp(ScannerSettings &s, int group, const QString &reply)
{
    // Groups count from 1; field 1 is the name and fields 2..9 are cut to six characters each.
    if (group < 1 || group > scanset::kSameGroups)
        return;
    auto &g = s.samel[group - 1];
    g[0] = gq(reply, 1, 9);
    for (int k = 1; k <= 8; ++k)
        g[k] = gq(reply, k + 1, 9).left(6);
}

void apply_agv(ScannerSettings &s, const QString &reply)
{
    // Both ticks are cleared first, so a missing or odd field reads as unticked instead of keeping
    // the old value.
    s.Check12 = {0, 0};
    if (gf(reply, 1) == QLatin1String("1"))
        s.Check12[0] = 1;
    if (gf(reply, 2) == QLatin1String("1"))
        s.Check12[1] = 1;
}

void apply_sco(ScannerSettings &s, const QString &reply)
{
    word_in(s.Combo6, gf(reply, 1), step_words());
    word_in(s.Combo5, gf(reply, 2), mode_words());
    s.Check6 = flag_in(gf(reply, 3));
    delay_in(s.Combo4, gf(reply, 4));
    s.Check7 = flag_in(gf(reply, 5));
    s.Check10 = flag_in(gf(reply, 6));
    const QString mask = gf(reply, 7);
    // A mask shorter than 16 characters leaves all of Check13 unchanged.
    if (mask.size() >= 16)
        for (int k = 0; k < 16; ++k)
            s.Check13[k] = mask.at(k) == QLatin1Char('1') ? 1 : 0;
    s.Check9 = flag_in(gf(reply, 8));
    word_in(s.Combo14, gf(reply, 9), apco_words());
    // The two numbers are reformatted through num, the same way number_out formats them when they
    // go back.
    s.Text14 = num::text(num::val(gf(reply, 10)));
    s.Text4 = num::text(num::val(gf(reply, 11)));
}

void apply_bbs(ScannerSettings &s, int record, const QString &reply)
{
    // Record 0 fills row 9; any record outside 0..9 is ignored.
    const int k = row_of_record(record);
    if (k < 0)
        return;
    s.bs_low[k] = freq_from_wire(gf(reply, 1));
    s.bs_high[k] = freq_from_wire(gf(reply, 2));
}

void apply_ton(ScannerSettings &s, int record, const QString &reply)
{
    const int i = row_of_record(record);
    if (i < 0)
        return;
    // Field 1 is not read; the name is stored as it came.
    s.Text8[i] = gf(reply, 2);
    s.Text9[i] = freq_from_wire(gf(reply, 3));
    word_in(s.Combo8[i], gf(reply, 4), tone_mode_words());
    s.Check14[i] = num::val(gf(reply, 5)) == 1 ? 1 : 0;
    const QString delay = gf(reply, 6);
    // "30" and "INF" are words of tone_delay_words, and other values go in as numbers 0..7, so "6"
    // also lands on position 6.
    if (delay == QLatin1String("30"))
        s.Combo9[i] = 6;
    else if (delay == QLatin1String("INF"))
        s.Combo9[i] = 7;
    else
        pos_in(s.Combo9[i], delay, 8);
    pos_in(s.Combo10[i], gf(reply, 7), 10);
    pos_in(s.Combo11[i], gf(reply, 8), 16);
    s.Text10[i] = tone_from_wire(gf(reply, 9));
    s.Text12[i] = gf(reply, 10);
    s.Text11[i] = tone_from_wire(gf(reply, 11));
    s.Text13[i] = gf(reply, 12);
}

void apply_mdl(ScannerSettings &s, const QString &reply) { s.Label4 = gq(reply, 1, 1); }

void apply_ver(ScannerSettings &s, const QString &reply) { s.Label5 = gq(reply, 1, 1); }

// Only the first two characters are matched, so a reply of "KYX" selects "KY".
void apply_blt(ScannerSettings &s, const QString &reply) { word_in(s.blcombo, gf(reply, 1).left(2), backlight_words()); }

void apply_wxs(ScannerSettings &s, const QString &reply)
{
    pos_in(s.wxdelay, gf(reply, 1), 6);
    // Unlike flag_in, a value other than "0" or "1" leaves the box's current tick unchanged.
    auto tick = [](int &box, const QString &field) {
        if (field == QLatin1String("0"))
            box = 0;
        else if (field == QLatin1String("1"))
            box = 1;
    };
    tick(s.wxatt, gf(reply, 2));
    tick(s.wpcheck, gf(reply, 3));
}

void apply_bsv(ScannerSettings &s, const QString &reply)
{
    const QString c = gf(reply, 1).left(1);
    if (c == QLatin1String("0"))
        s.Check4 = 0;
    else if (c == QLatin1String("1"))
        s.Check4 = 1;
}

void apply_kbp(ScannerSettings &s, const QString &reply)
{
    const QString v = gf(reply, 1).left(2);
    // "99" selects position 16; pos_in also accepts "16" directly, and set_kbp writes position 16
    // back as "99".
    if (v == QLatin1String("99"))
        s.Combo7 = 16;
    else
        pos_in(s.Combo7, v, 17);
}

void apply_pri(ScannerSettings &s, const QString &reply)
{
    const QString c = gf(reply, 1).left(1);
    // Only 0, 1 or 2 as the first character changes pricombo; set_pri refuses any other stored
    // value.
    if (c == QLatin1String("0") || c == QLatin1String("1") || c == QLatin1String("2"))
        s.pricombo = c.toInt();
}

void apply_oms(ScannerSettings &s, const QString &reply)
{
    for (int l = 0; l < 4; ++l)
        s.opentext[l] = gf(reply, l + 1);
}

void apply_clc(ScannerSettings &s, const QString &reply)
{
    const QString mode = gf(reply, 1).left(1);
    // A mode other than "1" or "2", an empty one included, reads as 0.
    s.ccmode = mode == QLatin1String("1") ? 1 : mode == QLatin1String("2") ? 2 : 0;
    s.Check2 = first_flag_in(gf(reply, 2));
    word_in(s.Combo1[0], gf(reply, 3).left(1), alert_letters());
    pos_in(s.Combo12, gq(reply, 4), 10);
    pos_in(s.Combo13, gq(reply, 5), 16);
    word_in(s.Combo15, gq(reply, 6), pause_words());
    // The band text is cut to seven characters, and each character position is stored through
    // band_mask_order; a shorter text clears the bands it lacks.
    const QString bands = gf(reply, 7).left(7);
    for (int i = 0; i < 7; ++i)
        s.Check3[scanset::band_mask_order[i]] = i < bands.size() && bands.at(i) == QLatin1Char('1') ? 1 : 0;
}

void apply_csp(ScannerSettings &s, int record, const QString &reply)
{
    // Record 0 is row 10 here, so the rows run 1..10 and row 0 is never written; any record above
    // kSearchRows is ignored.
    const int r = record == 0 ? 10 : record;
    if (r < 1 || r > scanset::kSearchRows)
        return;
    auto f = [&](int k) { return gq(reply, k, 13); };
    s.Text3[r] = f(1);
    s.Text1[r] = freq_from_wire(f(2));
    s.Text2[r] = freq_from_wire(f(3));
    // A step of "0" means position 0 (AUTO); other steps must match a word of step_words.
    if (f(4) == QLatin1String("0"))
        s.Combo2[r] = 0;
    else
        word_in(s.Combo2[r], f(4), step_words());
    word_in(s.Combo1[r], f(5), mode_words());
    s.attcheck[r] = flag_in(f(6));
    pos_in(s.dlcombo[r], f(7), 6);
    s.dscheck[r] = first_flag_in(f(8));
    s.holt[r] = f(9);
    s.locheck[r] = first_flag_in(f(10));
    s.cccheck[r] = flag_in(f(11));
    word_in(s.apco[r], f(12), apco_words());
    s.athres[r] = f(13);
}

// ---- set lines ----

proto::Command set_pwt(const ScannerSettings &s)
{
    // Sends the text of the chosen agc_list entry, or an empty field when no entry is chosen.
    return CommandBuilder(QStringLiteral("PWT")).field(entry_out(s.Combo16[0], scanset::agc_list(0))).build();
}

proto::Command set_ags(const ScannerSettings &s)
{
    CommandBuilder b(QStringLiteral("AGS"));
    for (int k = 1; k <= 6; ++k)
        b.field(entry_out(s.Combo16[k], scanset::agc_list(k)));
    return b.build();
}

proto::Command set_cnt(const ScannerSettings &s)
{
    // Sends the contrast_list entry's text at concombo, and not the 1-based number that apply_cnt
    // reads.
    return CommandBuilder(QStringLiteral("CNT")).field(entry_out(s.concombo, scanset::contrast_list())).build();
}

proto::Command set_ssp(const ScannerSettings &s, int record)
{
    // The row is clamped for reading the settings, but the record number goes out unchanged.
    const int j = qBound(0, record - 1, scanset::kServiceRows - 1);
    return CommandBuilder(QStringLiteral("SSP"))
        .index(record)
        .field(pos_out(s.ssdelay[j]))
        .field(flag_out(s.ssatt[j]))
        .field(number_out(s.ssholt[j]))
        .field(flag_out(s.sslock[j]))
        .build();
}

proto::Command set_csg(const ScannerSettings &s)
{
    QString keys;
    for (int i = 1; i <= 10; ++i)
        keys += s.Check15[i] == 1 ? QLatin1Char('0') : QLatin1Char('1');
    return CommandBuilder(QStringLiteral("CSG")).field(keys).build();
}

proto::Command set_sgp(const ScannerSettings &s, int group)
{
    // As in set_ssp, the group is clamped only for indexing samel.
    const auto &g = s.samel[qBound(1, group, scanset::kSameGroups) - 1];
    CommandBuilder b(QStringLiteral("SGP"));
    b.index(group).field(text_out(g[0]));
    for (int k = 1; k <= 8; ++k)
        b.field(text_out(g[k]));
    return b.build();
}

proto::Command set_agv(const ScannerSettings &s)
{
    return CommandBuilder(QStringLiteral("AGV")).field(flag_out(s.Check12[0])).field(flag_out(s.Check12[1])).build();
}

proto::Command set_sco(const ScannerSettings &s)
{
    // Starts as 16 zeros, so the mask always has full length; only a value of exactly 1 sets a
    // '1'.
    QString mask(16, QLatin1Char('0'));
    for (int k = 0; k < 16; ++k)
        if (s.Check13[k] == 1)
            mask[k] = QLatin1Char('1');
    return CommandBuilder(QStringLiteral("SCO"))
        .field(word_out(s.Combo6, step_words()))
        .field(word_out(s.Combo5, mode_words()))
        .field(flag_out(s.Check6))
        .field(pos_out(s.Combo4))
        .field(flag_out(s.Check7))
        .field(flag_out(s.Check10))
        .field(mask)
        .field(flag_out(s.Check9))
        .field(word_out(s.Combo14, apco_words()))
        .field(number_out(s.Text14))
        .field(number_out(s.Text4))
        .build();
}

std::optional<proto::Command> set_bbs(const ScannerSettings &s, int record)
{
    const int k = row_of_record(record);
    if (k < 0)
        return std::nullopt;
    const QString &lo = s.bs_low[k];
    const QString &hi = s.bs_high[k];
    // No command when the record is outside 0..9, either limit is empty, or either limit is 25 or
    // less; for example a low limit of "25" skips the record.
    if (lo.isEmpty() || hi.isEmpty() || num::val(lo) <= 25 || num::val(hi) <= 25)
        return std::nullopt;
    return CommandBuilder(QStringLiteral("BBS")).index(record).field(freq_to_wire(lo)).field(freq_to_wire(hi)).build();
}

proto::Command set_ton(const ScannerSettings &s, int record)
{
    // A record outside 0..9 reads row 0, while the record number itself is still sent.
    const int i = qMax(0, row_of_record(record));
    return CommandBuilder(QStringLiteral("TON"))
        .index(record)
        .add(proto::Param::name(s.Text8[i], 16))
        .field(freq_to_wire(s.Text9[i]))
        .field(word_out(s.Combo8[i], tone_mode_words()))
        .field(flag_out(s.Check14[i]))
        .field(word_out(s.Combo9[i], tone_delay_words()))
        .field(pos_out(s.Combo10[i]))
        .field(pos_out(s.Combo11[i]))
        .field(tone_to_wire(s.Text10[i]))
        .field(text_out(s.Text12[i]))
        .field(tone_to_wire(s.Text11[i]))
        .field(text_out(s.Text13[i]))
        .field(QString())
        .build();
}

std::optional<proto::Command> set_blt(const ScannerSettings &s)
{
    const QString w = word_out(s.blcombo, backlight_words());
    // A position outside the list gives no command instead of an empty field.
    if (w.isEmpty())
        return std::nullopt;
    return CommandBuilder(QStringLiteral("BLT")).field(w).build();
}

proto::Command set_wxs(const ScannerSettings &s)
{
    return CommandBuilder(QStringLiteral("WXS"))
        .field(pos_out(s.wxdelay))
        .field(flag_out(s.wxatt))
        .field(flag_out(s.wpcheck))
        .build();
}

proto::Command set_bsv(const ScannerSettings &s) { return CommandBuilder(QStringLiteral("BSV")).field(flag_out(s.Check4)).build(); }

proto::Command set_kbp(const ScannerSettings &s)
{
    // Position 16 goes out as "99", positions 0..15 as their number, and any other value as an
    // empty field.
    const QString v = s.Combo7 == 16 ? QStringLiteral("99") : s.Combo7 >= 0 && s.Combo7 <= 15 ? QString::number(s.Combo7) : QString();
    return CommandBuilder(QStringLiteral("KBP")).field(v).build();
}

std::optional<proto::Command> set_pri(const ScannerSettings &s)
{
    if (s.pricombo < 0 || s.pricombo > 2)
        return std::nullopt;
    return CommandBuilder(QStringLiteral("PRI")).field(QString::number(s.pricombo)).build();
}

proto::Command set_oms(const ScannerSettings &s)
{
    CommandBuilder b(QStringLiteral("OMS"));
    // Sends the four opening lines, each passed to Param::name with 16.
    for (const QString &line : s.opentext)
        b.add(proto::Param::name(line, 16));
    return b.build();
}

proto::Command set_clc(const ScannerSettings &s)
{
    // A stored line is used only when it starts with "CLC,"; otherwise compose_clc builds one from
    // the settings.
    const QString line = s.clc_command.startsWith(QLatin1String("CLC,")) ? s.clc_command : scanset::compose_clc(s);
    // The line goes out field by field, so the builder sees each one: a stray
    // CR or LF in it refuses the line instead of starting a second command.
    const QStringList f = line.split(QLatin1Char(','));
    // The first piece, "CLC", becomes the command word.
    CommandBuilder b(f.at(0));
    for (int k = 1; k < f.size(); ++k)
        b.field(f.at(k));
    return b.build();
}

std::optional<proto::Command> set_csp(const ScannerSettings &s, int record)
{
    const int r = record == 0 ? 10 : record;
    // Record 0 is row 10, as in apply_csp; no command is built when either limit is empty.
    if (r < 1 || r > scanset::kSearchRows || s.Text1[r].isEmpty() || s.Text2[r].isEmpty())
        return std::nullopt;
    return CommandBuilder(QStringLiteral("CSP"))
        .index(record)
        .add(proto::Param::name(s.Text3[r], 16))
        .field(freq_to_wire(s.Text1[r]))
        .field(freq_to_wire(s.Text2[r]))
        .field(word_out(s.Combo2[r], step_words()))
        .field(word_out(s.Combo1[r], mode_words()))
        .field(flag_out(s.attcheck[r]))
        .field(pos_out(s.dlcombo[r]))
        .field(flag_out(s.dscheck[r]))
        .field(number_out(s.holt[r]))
        .field(flag_out(s.locheck[r]))
        .field(flag_out(s.cccheck[r]))
        .field(word_out(s.apco[r], apco_words()))
        .field(number_out(s.athres[r]))
        .build();
}

// ---- plans ----

bool ReadStep::fits(const QStringList &reply_fields) const
{
    // The first field, trimmed, must be the command word; an exact count wins over the minimum
    // when one is set.
    if (reply_fields.value(0).trimmed() != word)
        return false;
    const int n = static_cast<int>(reply_fields.size());
    return fields > 0 ? n == fields : n >= min_fields;
}

QList<ReadStep> read_plan()
{
    QList<ReadStep> plan;
    // fields: the exact count of a command that has one; else the least a
    // reply carrying every value the read takes has.
    auto plain = [&](const QString &word, void (*fn)(ScannerSettings &, const QString &), int min, int fields = 0,
                     int progress = -1) {
        // The ReadStep fields go in order: command, word, exact count, least count, progress (-1
        // when none is given), apply function.
        plan.append(ReadStep{proto::plain(word), word, fields, min, progress, fn});
    };
    auto rec = [&](const QString &word, int record, void (*fn)(ScannerSettings &, int, const QString &), int min,
                   int fields = 0, int progress = -1) {
        plan.append(ReadStep{proto::indexed(word, record), word, fields, min, progress,
                             [fn, record](ScannerSettings &s, const QString &reply) { fn(s, record, reply); }});
    };
    const QString bbs = QStringLiteral("BBS"), ton = QStringLiteral("TON"), csp = QStringLiteral("CSP");

    // Only some steps carry a progress value: PWT 0, AGV 10, the TON steps 15..51, KBP 56 and the
    // CSP steps 60..96.
    plain(QStringLiteral("PWT"), apply_pwt, 2, 0, 0);
    plain(QStringLiteral("AGS"), apply_ags, 7);
    plain(QStringLiteral("CNT"), apply_cnt, 2);
    for (int n = 1; n <= 12; ++n)
        rec(QStringLiteral("SSP"), n, apply_ssp, 6);
    plain(QStringLiteral("CSG"), apply_csg, 2);
    for (int g = 1; g <= 5; ++g)
        rec(QStringLiteral("SGP"), g, apply_sgp, 0, 10);
    plain(QStringLiteral("AGV"), apply_agv, 3, 0, 10);
    plain(QStringLiteral("SCO"), apply_sco, 12);
    for (int n = 1; n <= 9; ++n)
        rec(bbs, n, apply_bbs, 3);
    // Rows 0..9 give records 1..9 and then 0, with progress 15, 19, ... up to 51 for record 0.
    for (int k = 0; k < 10; ++k)
        rec(ton, record_of_row(k), apply_ton, 13, 0, 15 + 4 * k);
    // BBS record 0 is read after the TON steps, apart from records 1..9.
    rec(bbs, 0, apply_bbs, 3);
    // MDL and VER replies must have exactly two fields.
    plain(QStringLiteral("MDL"), apply_mdl, 0, 2);
    plain(QStringLiteral("VER"), apply_ver, 0, 2);
    plain(QStringLiteral("BLT"), apply_blt, 2);
    plain(QStringLiteral("WXS"), apply_wxs, 4);
    plain(QStringLiteral("BSV"), apply_bsv, 2);
    plain(QStringLiteral("KBP"), apply_kbp, 2, 0, 56);
    plain(QStringLiteral("PRI"), apply_pri, 2);
    plain(QStringLiteral("OMS"), apply_oms, 5);
    plain(QStringLiteral("CLC"), apply_clc, 8);
    for (int r = 1; r <= 10; ++r)
        rec(csp, r == 10 ? 0 : r, apply_csp, 0, 14, 56 + 4 * r);
    return plan;
}

QList<WriteStep> write_plan(const ScannerSettings &s)
{
    QList<WriteStep> plan;
    // An empty optional stays in the list with its word, so steps keep one order whether a command
    // was built or not.
    auto put = [&](const QString &word, const std::optional<proto::Command> &cmd) { plan.append(WriteStep{cmd, word}); };
    // The write order is its own: SCO first and SGP last, not the order of read_plan.
    put(QStringLiteral("SCO"), set_sco(s));
    for (int k = 0; k < 10; ++k)
        put(QStringLiteral("TON"), set_ton(s, record_of_row(k)));
    for (int k = 0; k < 10; ++k)
        put(QStringLiteral("BBS"), set_bbs(s, record_of_row(k)));
    put(QStringLiteral("WXS"), set_wxs(s));
    put(QStringLiteral("CLC"), set_clc(s));
    put(QStringLiteral("PWT"), set_pwt(s));
    put(QStringLiteral("AGS"), set_ags(s));
    put(QStringLiteral("CNT"), set_cnt(s));
    for (int n = 1; n <= 12; ++n)
        put(QStringLiteral("SSP"), set_ssp(s, n));
    put(QStringLiteral("CSG"), set_csg(s));
    put(QStringLiteral("OMS"), set_oms(s));
    put(QStringLiteral("BLT"), set_blt(s));
    put(QStringLiteral("BSV"), set_bsv(s));
    put(QStringLiteral("KBP"), set_kbp(s));
    put(QStringLiteral("PRI"), set_pri(s));
    put(QStringLiteral("AGV"), set_agv(s));
    for (int r = 1; r <= 10; ++r)
        put(QStringLiteral("CSP"), set_csp(s, r == 10 ? 0 : r));
    for (int g = 1; g <= 5; ++g)
        put(QStringLiteral("SGP"), set_sgp(s, g));
    return plan;
}

} // namespace setcmd
