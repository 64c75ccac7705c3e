/*
 * Converts a Motorola custom band plan between its band plan record and six editable Row values,
 * and holds the dialog's rules for them. load_rows reads each row's four fields and maps the
 * stored step text to an index in the fixed step list. apply_preset overwrites the rows from one
 * of three built-in tables. store_rows normalizes frequencies and offsets, turns each step index
 * back into its text and writes the rows to the record. freq_key and offset_key filter typed key
 * codes.
 */
#include "core/motorola_plan.h"

#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/validators.h"

#include <cmath>

namespace motplan {

const QStringList &step_list()
{
    // The list is built once on first use. Row::step holds indexes into it, so the entries must
    // keep this order.
    static const QStringList l = {
        QStringLiteral("5.0"),   QStringLiteral("6.25"),  QStringLiteral("10.0"),  QStringLiteral("12.50"),
        QStringLiteral("15.0"),  QStringLiteral("18.75"), QStringLiteral("20.0"),  QStringLiteral("25.0"),
        QStringLiteral("30.0"),  QStringLiteral("31.25"), QStringLiteral("35.0"),  QStringLiteral("37.50"),
        QStringLiteral("40.0"),  QStringLiteral("43.75"), QStringLiteral("45.0"),  QStringLiteral("50.0"),
        QStringLiteral("55.0"),  QStringLiteral("56.25"), QStringLiteral("60.0"),  QStringLiteral("62.50"),
        QStringLiteral("65.0"),  QStringLiteral("68.75"), QStringLiteral("70.0"),  QStringLiteral("75.0"),
        QStringLiteral("80.0"),  QStringLiteral("81.25"), QStringLiteral("85.0"),  QStringLiteral("87.50"),
        QStringLiteral("90.0"),  QStringLiteral("93.75"), QStringLiteral("95.0"),  QStringLiteral("100.0"),
    };
    return l;
}

int step_index(const QString &stored)
{
    const QStringList &l = step_list();
    // An exact text match wins, so "12.50" maps to index 3 without any arithmetic.
    const int exact = static_cast<int>(l.indexOf(stored));
    if (exact >= 0)
        return exact;
    // Steps written by other programs or by hand ("12.5", "25") mean the
    // same entry; compare in hundredths of a kHz.
    const double v = num::val(stored);
    // Zero, negative or non-numeric text has no entry.
    if (v <= 0)
        return -1;
    // "12.5" gives want 1250, which matches "12.50" at index 3. The fabs test rejects values with
    // digits beyond hundredths: 12.505 is off by about 0.5 hundredths and matches nothing.
    const qint64 want = std::llround(v * 100);
    for (int i = 0; i < l.size(); ++i)
        if (std::llround(num::val(l.at(i)) * 100) == want && std::fabs(v * 100 - want) < 1e-6)
            return i;
    return -1;
}

Rows load_rows(const Image::BandRecord &rec)
{
    Rows rows;
    for (int r = 0; r < kRows; ++r) {
        rows[r].lower = rec[bandf::lower(r)];
        rows[r].upper = rec[bandf::upper(r)];
        // A step that is not on the list loads as -1, so storing the rows unchanged writes it back
        // as the empty text.
        rows[r].step = step_index(rec[bandf::step(r)]);
        rows[r].offset = rec[bandf::offset(r)];
    }
    return rows;
}

namespace {

struct PresetRow
{
    const char *lower, *upper, *offset;
};

const PresetRow kRebanded[] = {{"851.025", "854.000", "440"}, {"851.0125", "868.9875", "0"}};
const PresetRow kStandard[] = {{"851.0125", "868.9875", "0"},   {"866.0000", "866.9750", "720"},
                               {"867.0000", "867.4000", "815"}, {"867.4250", "868.9500", "961"},
                               {"868.9750", "868.9750", "958"}};
const PresetRow kSplinter[] = {{"851.0000", "865.9750", "0"},   {"866.0125", "868.9875", "600"},
                               {"866.0000", "866.9750", "720"}, {"867.0000", "867.4000", "815"},
                               {"867.4250", "868.9500", "961"}, {"868.9750", "868.9750", "958"}};

template <size_t N>
void fill(Rows &rows, const PresetRow (&preset)[N])
{
    for (size_t i = 0; i < N; ++i) {
        rows[i].lower = QLatin1String(preset[i].lower);
        rows[i].upper = QLatin1String(preset[i].upper);
        rows[i].offset = QLatin1String(preset[i].offset);
        rows[i].step = 7; // "25.0"
    }
}

} // namespace

void apply_preset(Rows &rows, Preset preset)
{
    // Steps are kept on every row, so rows past the preset's end keep their old step with empty
    // fields. For example, Rebanded fills rows 0 and 1, and rows 2 to 5 keep only their step.
    for (Row &r : rows) {
        r.lower.clear();
        r.upper.clear();
        r.offset.clear();
    }
    switch (preset) {
    case Preset::Rebanded:
        fill(rows, kRebanded);
        break;
    case Preset::Standard800:
        fill(rows, kStandard);
        break;
    case Preset::Splinter800:
        fill(rows, kSplinter);
        break;
    }
}

QString clamp_offset(const QString &offset)
{
    if (offset.trimmed().isEmpty())
        return QString();
    // Fractions are cut towards zero before clamping: "-1030.7" becomes -1030 and then -1024, and
    // "12.9" becomes 12. Non-numeric text becomes "0".
    const double v = std::trunc(num::val(offset));
    return QString::number(static_cast<int>(qBound<double>(kMinOffset, v, kMaxOffset)));
}

void store_rows(Rows &rows, Image::BandRecord &rec)
{
    const QStringList &steps = step_list();
    for (int r = 0; r < kRows; ++r) {
        Row &row = rows[r];
        if (!row.lower.isEmpty())
            row.lower = check_freq(row.lower);
        if (!row.upper.isEmpty())
            row.upper = check_freq(row.upper);
        row.offset = clamp_offset(row.offset);
        rec[bandf::lower(r)] = row.lower;
        rec[bandf::upper(r)] = row.upper;
        // Any index outside the list, including -1, is stored as the empty text.
        rec[bandf::step(r)] = (row.step >= 0 && row.step < steps.size()) ? steps.at(row.step) : QString();
        rec[bandf::offset(r)] = row.offset;
    }
}

bool freq_key(int code)
{
    // Codes below 24 other than 13 pass as control keys, for example 8 for backspace.
    return (code >= 0 && code <= 23 && code != 13) || code == '-' || code == '.' || (code >= '0' && code <= '9');
}

bool offset_key(int code)
{
    return (code >= 0 && code <= 23 && code != 13) || code == '-' || (code >= '0' && code <= '9');
}

} // namespace motplan
