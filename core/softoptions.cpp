/*
 * Holds the table of twenty software options with their defaults and captions. It reads and writes
 * their values in the settings store under the subkey "softie", as keys softoption0 to
 * softoption19. It also applies the dialog's mutual exclusions between pairs of check boxes. An
 * option's number is its position in kOptions, which also fixes its stored key, so the table order
 * must not change.
 */
#include "core/softoptions.h"

#include "core/appstate.h"
#include "platform/settings_store.h"

namespace softopt {

namespace {
struct Option
{
    int def;
    const char *group;
    const char *caption;
};

// Index i is option i. Group and caption only label the dialog, and def is the value used when
// nothing usable is stored.
const Option kOptions[kCount] = {
    {0, "Frequency/ID Column:", "'Enter' moves focus to Name column"},
    {1, "Frequency/ID Column:", "Automatically Show Edit box"},
    {0, "Name Column:", "'Enter' moves focus to CTCSS column"},
    {0, "Name Column:", "'Enter' moves focus to next line and Frequency Column"},
    {0, "Name Column:", "'Enter' moves focus to next cell"},
    {1, "Name Column:", "Automatically Show Edit Box"},
    {1, "Name Column:", "Display 'suggestions' list"},
    {1, "Name Column:", "F2 / Double Click shows Edit Box"},
    {1, "Frequency/ID Column:", "F2 / Double Click shows Edit Box"},
    {0, "Name Column:", "When entering new Frequency, copy frequency to Name column"},
    {1, "CTCSS Column:", "Double Click shows Edit Box"},
    {1, "CTCSS Column:", "Automatically Show Edit box"},
    {0, "CTCSS Column:", "'Enter' moves focus to Name column"},
    {0, "CTCSS Column:", "'Enter' moves focus to next line and Frequency Column"},
    {1, "CTCSS Column:", "Edit Box has 'AutoComplete'"},
    {0, "CTCSS Column:", "Display 'suggestions' list"},
    {0, "Frequency/ID Column:", "'Enter' moves focus to CTCSS column (Conventional systems only)"},
    {0, "General", "Auto Adjust tabs per row"},
    {0, "General", "Check For Firmware Updates"},
    {1, "General", "Windows Vista style File/Folders"},
};

// Every lookup passes through this range check, so an out-of-range option gives 0 or empty text
// instead of reading past the table.
bool valid(int option) { return option >= 0 && option < kCount; }

QString key(int option) { return QStringLiteral("softoption%1").arg(option); }
const QString kSubkey = QStringLiteral("softie");
} // namespace

int default_value(int option) { return valid(option) ? kOptions[option].def : 0; }

QString caption(int option) { return valid(option) ? QString::fromLatin1(kOptions[option].caption) : QString(); }

QString group_of(int option) { return valid(option) ? QString::fromLatin1(kOptions[option].group) : QString(); }

void get_softopt(AppState &st)
{
    for (int i = 0; i < kCount; ++i) {
        const QString def = QString::number(kOptions[i].def);
        // An 'x' is appended to the default so that a missing key yields text toInt rejects. That
        // text then falls back to the table default, like any other unusable value.
        const QString text = st.settings->get_setting_sub(kSubkey, key(i), def + QLatin1Char('x')).trimmed();
        bool ok = false;
        const int v = text.toInt(&ok);
        // Any whole number is kept, not only 0 or 1.
        st.softoptions[i] = ok ? v : kOptions[i].def;
    }
}

void save_softopt(const AppState &st)
{
    for (int i = 0; i < kCount; ++i)
        st.settings->save_setting_sub(kSubkey, key(i), QString::number(st.softoptions[i]));
}

void apply_exclusions(Boxes &b)
{
    // Order matters. If boxes 0 and 16 are both ticked, the first pair clears and disables 16. The
    // second pair then finds 16 unticked and enables 0, leaving 0 ticked and 16 unticked and
    // disabled.
    static const int pairs[6][2] = {{0, 16}, {16, 0}, {11, 15}, {15, 11}, {2, 3}, {3, 2}};
    for (const auto &p : pairs) {
        const int box = p[0], partner = p[1];
        if (b.ticked[box]) {
            b.ticked[partner] = false;
            b.enabled[partner] = false;
        } else {
            b.enabled[partner] = true;
        }
    }
}

} // namespace softopt
