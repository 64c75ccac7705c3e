#pragma once
#include <QString>
#include <array>

struct AppState;

// The twenty software options (0 off, 1 on), kept in the subkey "softie".
namespace softopt {

constexpr int kCount = 20;

// Value an option has when nothing usable is stored.
int default_value(int option);
// Caption of the option's check box in the "Software Setup:" dialog.
QString caption(int option);
// Caption of the framed group (or tab) the box stands in.
QString group_of(int option);

// Reads softoption0..19 (mainform.get_softopt). A stored value that is not a
// whole number gives that option its default; the options after it are read as usual.
void get_softopt(AppState &st);
// Writes softoption0..19 as decimal text (mainform.save_softopt).
void save_softopt(const AppState &st);

// Check boxes of the dialog: ticked and enabled per option.
struct Boxes
{
    std::array<bool, kCount> ticked{};
    std::array<bool, kCount> enabled{};
};
// The six exclusions, in their order: 0/16, 16/0, 11/15, 15/11, 2/3, 3/2. A ticked
// box clears and disables its partner, an unticked one enables it.
void apply_exclusions(Boxes &boxes);

} // namespace softopt
