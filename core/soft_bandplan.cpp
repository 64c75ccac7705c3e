/*
 * Keeps the PC-side band plan: ten comma-separated text rules in bplan.dat, plus the mode and step
 * lists a rule indexes into. load_bplan fills SoftBandplan with raw text. bplan_rows turns that
 * text into dialog rows with checked indexes. bplan_apply normalises edited rows and writes them
 * back into the plan. bplan_lines and save_bplan write the rows, not the plan, to the file.
 * bplan_mode_cell and bplan_step_cell turn a stored index into the text placed in a channel line.
 */
#include "core/soft_bandplan.h"

#include "core/appstate.h"
#include "core/numtext.h"
#include "core/validators.h"
#include "platform/folders.h"
#include "platform/textfile.h"

#include <QFileInfo>

const FixedBand kFixedBandplan[19] = {
    {"25.0-27.995", "AM", "5"},       {"28.0-29.680", "NFM", "20"},     {"29.7-49.990", "NFM", "10"},
    {"50.0-53.980", "NFM", "20"},     {"54.0-71.950", "WFM", "50"},     {"72.0-75.995", "FM", "5"},
    {"76.0-87.950", "WFM", "50"},     {"88.0-107.90", "WFM", "100"},    {"108.0-136.975", "AM", "25"},
    {"137.0-143.9875", "NFM", "12.5"}, {"144.0-147.995", "NFM", "5"},   {"148.0-150.7875", "NFM", "12.5"},
    {"150.8-161.995", "NFM", "5"},    {"162.0-174.000", "NFM", "12.5"}, {"174.00-215.95", "WFM", "50"},
    {"216.0-224.980", "NFM", "20"},   {"225.0-399.950", "AM", "50"},    {"400.0-956.000", "NFM", "12.5"},
    {"1240-1300", "NFM", "25"},
};

const QStringList &bplan_mode_list()
{
    static const QStringList l = {QStringLiteral("Auto"), QStringLiteral("Fm"), QStringLiteral("Nfm"),
                                  QStringLiteral("Am")};
    return l;
}

const QStringList &bplan_step_list()
{
    static const QStringList l = {QStringLiteral("Auto"), QStringLiteral("5.0"),  QStringLiteral("6.25"),
                                  QStringLiteral("7.5"),  QStringLiteral("10.0"), QStringLiteral("12.5"),
                                  QStringLiteral("15.0"), QStringLiteral("20.0"), QStringLiteral("25.0"),
                                  QStringLiteral("50.0"), QStringLiteral("100.0")};
    return l;
}

QString bplan_mode_cell(const QString &index)
{
    // These cell texts differ in case from bplan_mode_list: index "1" gives "FM" where the dialog
    // shows "Fm".
    static const char *const kCells[] = {"Auto", "FM", "NFM", "AM"};
    for (int i = 0; i < 4; ++i)
        if (index == QString::number(i))
            return QLatin1String(kCells[i]);
    return QString();
}

QString bplan_step_cell(const QString &index)
{
    const QStringList &steps = bplan_step_list();
    for (int i = 0; i < steps.size(); ++i)
        if (index == QString::number(i))
            return steps.at(i);
    return QString();
}

QString bplan_path(const AppState &st)
{
    return folders::join(st.dirs.work_dir, QStringLiteral("bplan.dat"));
}

bool load_bplan(SoftBandplan &plan, const QString &path)
{
    // A missing path or a folder returns false before anything in plan changes.
    if (!QFileInfo(path).isFile())
        return false;
    bool ok = false;
    const QStringList lines = read_text_lines(path, &ok);
    if (!ok)
        return false;
    // Lines after the tenth are ignored. With fewer lines, the later rules keep their earlier
    // contents.
    for (int i = 0; i < SoftBandplan::kRules && i < lines.size(); ++i) {
        QString line = lines.at(i);
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
        const QStringList f = line.split(QLatin1Char(','));
        for (int k = 0; k < 5; ++k)
            plan.rules[i][k] = f.value(k);
    }
    return true;
}

void load_bplan(AppState &st)
{
    load_bplan(st.soft_bandplan, bplan_path(st));
}

namespace {

// List index of a stored index text; 0 when it isn't a whole number on the list.
int list_index(const QString &text, int count)
{
    bool ok = false;
    const int i = text.trimmed().toInt(&ok);
    // Whitespace around the number is allowed. With a four-entry list, both "7" and "x" give 0.
    return (ok && i >= 0 && i < count) ? i : 0;
}

} // namespace

BplanRows bplan_rows(const SoftBandplan &plan)
{
    BplanRows rows;
    for (int i = 0; i < SoftBandplan::kRules; ++i) {
        const SoftBandplan::Rule &r = plan.rules[i];
        // Only the exact text "1" ticks a row; "1 " or "true" leave it unticked.
        rows[i].ticked = r[0] == QLatin1String("1");
        rows[i].from = r[1];
        rows[i].to = r[2];
        rows[i].mode = list_index(r[3], bplan_mode_list().size());
        rows[i].step = list_index(r[4], bplan_step_list().size());
    }
    return rows;
}

void bplan_apply(BplanRows &rows, SoftBandplan &plan)
{
    for (int i = 0; i < SoftBandplan::kRules; ++i) {
        BplanRow &row = rows[i];
        row.from = check_freq(row.from);
        row.to = check_freq(row.to);
        // Compares numeric values after check_freq, so from "150" and to "145" are swapped to from
        // 145, to 150.
        if (num::val(row.from) > num::val(row.to))
            std::swap(row.from, row.to);
        // Auto mode with Auto step would change nothing, so such a rule is unticked.
        if (row.mode == 0 && row.step == 0)
            row.ticked = false;
        if (row.from.isEmpty() || row.to.isEmpty())
            row.ticked = false;
        SoftBandplan::Rule &rule = plan.rules[i];
        if (row.ticked) {
            rule[0] = QStringLiteral("1");
            rule[1] = row.from;
            rule[2] = row.to;
            rule[3] = QString::number(row.mode);
            rule[4] = QString::number(row.step);
        } else {
            rule[0] = QStringLiteral("0");
        }
    }
}

QStringList bplan_lines(const BplanRows &rows)
{
    QStringList lines;
    // Lines come from the rows, so an unticked row still writes its bounds and indexes, as in
    // "0,145,150,2,5".
    for (const BplanRow &r : rows)
        lines << QStringList{r.ticked ? QStringLiteral("1") : QStringLiteral("0"), r.from, r.to,
                             QString::number(r.mode), QString::number(r.step)}
                     .join(QLatin1Char(','));
    return lines;
}

bool save_bplan(const BplanRows &rows, const QString &path)
{
    return write_text_lines(path, bplan_lines(rows));
}

bool bplan_freq_key(int code)
{
    return (code >= 0 && code <= 25) || code == '-' || code == '.' || (code >= '0' && code <= '9');
}
