#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct Image;

// The rows of the Setup/Enable Groups dialog as plain data: all 20 groups of
// a system with their active flag, name, QuickKey and lockout, the bulk name
// and key tools, and the store into the group records on "Ok".
namespace groupsetup {

constexpr int kRows = 20;

struct Row
{
    bool active = false;
    QString name;
    int qkey = 0; // "Q-key:" list index: 0 None, 1..9, 10 for the key "0"
    bool lockout = false;
};
using Rows = std::array<Row, kRows>;

// The dialog's "Q-key:" index of a stored group QuickKey: "1".."9" as such,
// "10" and "." the key "0" (10), anything else None.
int qkey_index(const QString &stored);

// Opening: names and active flags from the editor's tab captions and
// visibility (tabs 0..19), QuickKeys and lockouts from the records.
Rows load(const Image &img, int slot, const QStringList &tab_captions, const std::vector<bool> &tab_visible);

// "Select All" / "DeSelect All".
void set_all_active(Rows &rows, bool active);
// "Names:" frame.
void clear_names(Rows &rows);
void default_names(Rows &rows);   // "Group: 1" .. "Group: 20"
void justify_names(Rows &rows);   // 16 characters, trimmed
void center_names(Rows &rows);    // trimmed, then (16 - length) \ 2 blanks in front
QString center_name(const QString &name);
// "QuickKey:" frame.
void copy_keys_in_names(Rows &rows); // the key's text put in front unless already there
void clear_keys(Rows &rows);
// "EasyFill Name:" "Go": every name the text, or with `series` the text's
// trailing number counted up from row to row ("Unit 09" gives Unit 9, Unit 10, ...).
void easy_fill(Rows &rows, const QString &text, bool series);

// What "Ok" leaves for the editor: per tab, caption and visibility.
struct Stored
{
    std::array<QString, kRows> captions;
    std::array<bool, kRows> visible{};
    int active_count = 0;
    QString notice; // for the window to show; empty when all was well
};
// "Ok": names cut to 16 characters; with no group active, group 1 made active
// and the notice "At least one group must be selected"; an empty name
// stored as one blank, every name cleaned; name, quick key, lockout and
// in-use fields of groups 1..20 written.
Stored store(Rows rows, Image &img, int slot);

} // namespace groupsetup
