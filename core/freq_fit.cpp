/*
 * Classifies an imported frequency text against the channel editor's validator and gathers the
 * entries the scanner does not take into a per-group report. check always stores check_freq's
 * text, then tests the listed value against the band ranges and against that text. Report::add
 * files each entry under its group name in the order first met. Both message functions build their
 * text through compose, which gives nothing when no entry was added.
 */
#include "core/freq_fit.h"

#include "core/numtext.h"
#include "core/validators.h"

#include <cmath>

namespace freqfit {

namespace {

// The validator writes four decimals: a change below a tenth of a kHz is only
// its form (151.81875 is stored as 151.8187).
constexpr double kSameValue = 0.0001 - 1e-9;
// A group line names at most this many entries, then how many more there are.
constexpr int kListed = 12;

bool in_band(double mhz)
{
    // The validator reads the whole MHz: 512.9 and 1300.9 are still inside.
    const double w = std::floor(mhz);
    // Examples: 512.9 floors to 512 and is inside; 513.0 is outside; 763.9 floors to 763 and is
    // outside; 764 is inside; 24.99 floors to 24 and is outside.
    return w >= 25 && !(w > 512 && w < 764) && !(w > 956 && w < 1240) && w <= 1300;
}

} // namespace

Checked check(const QString &text)
{
    Checked c;
    c.value = check_freq(text);
    // Non-numeric text keeps the default NotANumber, but value still holds the validator's text
    // for it.
    if (!num::is_numeric(text))
        return c;
    const double listed = num::val(text);
    // The band test comes first, so an out-of-band value is reported as OutOfBand even if it is
    // also off-step. Example: 151.81875 becomes 151.8187, a difference of 0.00005, so it Takes. A
    // difference of 0.0001 or more is OffStep; the 1e-9 margin keeps floating error in 0.0001 from
    // hiding it.
    if (!in_band(listed))
        c.fit = Fit::OutOfBand;
    else if (std::fabs(num::val(c.value) - listed) >= kSameValue)
        c.fit = Fit::OffStep;
    else
        c.fit = Fit::Takes;
    return c;
}

void Report::add(const QString &group, const QString &text, const QString &became)
{
    // An entry with blank text is listed as "(no frequency)"; a kept entry shows its new value, as
    // in "600 to 512.0000".
    QString shown = text.trimmed().isEmpty() ? QStringLiteral("(no frequency)") : text.trimmed();
    if (!became.isEmpty())
        shown += QStringLiteral(" to ") + became;
    // The search is linear and matches the exact name, so entries added under the same group share
    // one line.
    for (Group &g : m_groups) {
        if (g.name == group) {
            g.entries << shown;
            return;
        }
    }
    m_groups.append(Group{group, {shown}});
}

int Report::count() const
{
    int n = 0;
    for (const Group &g : m_groups)
        n += int(g.entries.size());
    return n;
}

QString Report::compose(const QString &head) const
{
    if (m_groups.isEmpty())
        return QString();
    QString out = head;
    for (const Group &g : m_groups) {
        // Example: 15 entries show the first 12 and "and 3 more", with 15 as the count.
        QStringList shown = g.entries.mid(0, kListed);
        if (g.entries.size() > kListed)
            shown << QStringLiteral("and %1 more").arg(g.entries.size() - kListed);
        out += QStringLiteral("\n%1: %2 (%3)").arg(g.name.isEmpty() ? QStringLiteral("(no group)") : g.name)
                   .arg(g.entries.size())
                   .arg(shown.join(QStringLiteral(", ")));
    }
    return out;
}

QString Report::left_out_message() const
{
    const int n = count();
    return compose(n == 1 ? QStringLiteral("1 frequency the scanner cannot take was left out:")
                          : QStringLiteral("%1 frequencies the scanner cannot take were left out:").arg(n));
}

QString Report::moved_message() const
{
    const int n = count();
    return compose(n == 1 ? QStringLiteral("1 frequency is not one the scanner takes; the channel editor moves it:")
                          : QStringLiteral("%1 frequencies are not ones the scanner takes; the channel editor moves "
                                           "them:")
                                .arg(n));
}

} // namespace freqfit
