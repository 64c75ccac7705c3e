/*
 * Repairs channel grids cell by cell. check_memtab first blanks every line whose key column marks
 * it empty. It then checks the key cell of each remaining line and, if that cell survives, every
 * other column through check_cell, which picks the repair by the column's kind in the layout of
 * the system class. check_bandplan and check_table_bandplan overwrite the Mode and Step cells of
 * conventional rows from the enabled band-plan rules whose range holds the row's frequency.
 */
#include "core/table_check.h"

#include "core/column_kind.h"
#include "core/grid.h"
#include "core/numtext.h"
#include "core/soft_bandplan.h"
#include "core/validators.h"
#include "core/values.h"

namespace {

const QString kOff = QStringLiteral("Off");
const QString kOn = QStringLiteral("On");
const QString kAuto = QStringLiteral("Auto");

bool is_tone(const QString &t)
{
    // A tone is "Search", one of CTCSS entries 1..50 or one of DCS entries 0..103; anything else
    // fails, an empty cell included.
    if (t == QLatin1String("Search"))
        return true;
    const QStringList &c = ctcss_table();
    for (int i = 1; i <= 50; ++i)
        if (t == c.at(i))
            return true;
    const QStringList &d = dcs_table();
    for (int i = 0; i <= 103; ++i)
        if (t == d.at(i))
            return true;
    return false;
}

bool mode_known(const QString &t)
{
    // The test ignores case and matches substrings, so "NFM" passes through "fm" and "Auto"
    // through "auto".
    const QString l = t.toLower();
    return l.contains(QLatin1String("am")) || l.contains(QLatin1String("fm")) || l.contains(QLatin1String("auto"));
}

// Motorola families whose six-digit IDs lose a leading zero.
bool strips_leading_zero(int type_code)
{
    return (type_code >= 1 && type_code <= 7) || type_code == 13;
}

void blank_row(Grid &g, int r)
{
    // Column 0 holds the channel number and is kept.
    for (int c = 1; c < g.cols(); ++c)
        g.set_text(r, c, QString());
}

void set_if_changed(Grid &g, int r, int c, const QString &t)
{
    // A cell whose text is already right is not rewritten.
    if (g.text(r, c) != t)
        g.set_text(r, c, t);
}

void check_cell(Grid &g, int r, int c, int syst_class, int type_code)
{
    const QString t = g.text(r, c);
    const double v = num::val(t);
    switch (kind_at(syst_class, c)) {
    case ColKind::Frequency:
        set_if_changed(g, r, c, clean_id(check_freq(t).trimmed()));
        break;
    case ColKind::TrunkId: {
        QString id = t;
        // For types 1..7 and 13 the ID "012345" becomes "12345"; a shorter ID, or an ID of another
        // type, keeps its zero.
        if (strips_leading_zero(type_code) && id.size() == 6 && id.startsWith(QLatin1Char('0')))
            id.remove(0, 1);
        set_if_changed(g, r, c, clean_id(id.trimmed()));
        break;
    }
    case ColKind::Name:
        // Race systems (class 2) get no free name: the name becomes the row's frequency text
        // followed by "MHz".
        if (syst_class == 2)
            set_if_changed(g, r, c, g.text(r, convcol::freq) + QStringLiteral("MHz"));
        else
            set_if_changed(g, r, c, clean_name(t).left(16));
        break;
    case ColKind::LOut:
    case ColKind::ToneLOut:
    case ColKind::Att:
        // Anything but exactly "On" or "Off", an empty cell included, becomes "Off".
        if (t != kOn && t != kOff)
            g.set_text(r, c, kOff);
        break;
    case ColKind::Alert:
        // The cell is kept when it reads "Off" or a value above 0 and below 10; "0", "10" or other
        // text become "Off".
        set_if_changed(g, r, c, (t == kOff || (v > 0 && v < 10)) ? clean_name(t) : kOff);
        break;
    case ColKind::AlertLevel:
        // The same rule applies with "Auto" and values below 16.
        set_if_changed(g, r, c, (t == kAuto || (v > 0 && v < 16)) ? clean_name(t) : kAuto);
        break;
    case ColKind::Ctcss:
        // An unknown tone is emptied, and where the layout has a tone lockout column, that lockout
        // is switched off too.
        if (!is_tone(t)) {
            set_if_changed(g, r, c, QString());
            const int tone_lout = column_of(syst_class, ColKind::ToneLOut);
            if (tone_lout > 0)
                set_if_changed(g, r, tone_lout, kOff);
        }
        break;
    case ColKind::Step:
        // A step that reads as 0, other than "Auto", becomes "Auto".
        set_if_changed(g, r, c, (v != 0 || t == kAuto) ? clean_name(t) : kAuto);
        break;
    case ColKind::Mode:
        set_if_changed(g, r, c, (!t.isEmpty() && mode_known(t)) ? clean_name(t) : kAuto);
        break;
    case ColKind::Priority:
        // Only "PRI" or nothing is ever put here; a pasted text still must
        // not carry quotes or commas into the files.
        set_if_changed(g, r, c, clean_name(t));
        break;
    case ColKind::Comments:
        set_if_changed(g, r, c, clean_name(t).left(32));
        break;
    case ColKind::None:
        break;
    }
}

} // namespace

void check_memtab(Grid &g, int syst_class, int type_code)
{
    if (g.cols() < 2)
        return;
    Grid::UpdateBlock block(g);
    const int first = qMax(1, g.fixed_rows());
    const bool trunk = syst_class == 1;
    for (int r = first; r < g.rows(); ++r) {
        const QString key = g.text(r, kKeyCol);
        // A trunk line is empty when it has no ID or its ID holds "."; a conventional or race line
        // is empty when its key reads as 0.
        const bool empty = trunk ? (key.isEmpty() || key.contains(QLatin1Char('.'))) : num::val(key) == 0;
        if (empty)
            blank_row(g, r);
    }
    // Every line that still has something in column 1 is repaired, also
    // I-calls such as i123 and AFS IDs such as 00-012 whose value reads 0,
    // so that nothing unchecked reaches a file or the scanner.
    for (int r = first; r < g.rows(); ++r) {
        if (g.text(r, kKeyCol).isEmpty())
            continue;
        check_cell(g, r, kKeyCol, syst_class, type_code);
        // An ID of blanks only is empty once trimmed: the line is empty then.
        if (g.text(r, kKeyCol).isEmpty()) {
            blank_row(g, r);
            continue;
        }
        // Only lines whose key cell survived its own check reach the other columns.
        for (int c = 2; c < g.cols(); ++c)
            check_cell(g, r, c, syst_class, type_code);
    }
}

void check_bandplan(Grid &g, int row, const QString &freq, const SoftBandplan &plan)
{
    const double f = num::val(freq);
    // A frequency that reads as 0, whether empty or not numeric, matches no rule.
    if (f == 0)
        return;
    for (const SoftBandplan::Rule &rule : plan.rules) {
        // rule[0] "1" marks an enabled rule, and rule[1]..rule[2] is an inclusive range, so 150.0
        // matches a rule for 144..150.
        if (rule[0] != QLatin1String("1"))
            continue;
        if (f < num::val(rule[1]) || f > num::val(rule[2]))
            continue;
        const QString mode = bplan_mode_cell(rule[3]);
        // An empty text from bplan_mode_cell or bplan_step_cell leaves that column as it is.
        if (!mode.isEmpty())
            g.set_text(row, convcol::mode, mode);
        const QString step = bplan_step_cell(rule[4]);
        if (!step.isEmpty())
            g.set_text(row, convcol::step, step);
    }
}

void check_table_bandplan(Grid &g, int syst_class, const SoftBandplan &plan)
{
    // Only class 0 grids are checked; trunk and race grids stay untouched.
    if (syst_class != 0)
        return;
    for (int r = qMax(1, g.fixed_rows()); r < g.rows(); ++r) {
        // Each row becomes the current row before it is checked.
        g.set_row(r);
        check_bandplan(g, r, g.text(r, convcol::freq), plan);
    }
}
