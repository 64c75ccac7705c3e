#pragma once
#include <QString>
#include <QStringList>

struct AppState;
class SettingsStore;

// The System Creator: a fresh image of 1..200 equal systems in slots 1..N.
// The table and file side; the window and the tree are the main window's.
namespace creator {

struct TypeRow
{
    const char *entry;
    int type_code;
    const char *class_field; // sysdata[sysf::cls]
    int kind;                // working file: 0 conventional, 1 trunk, 2 race
};
// The 13 entries of the "System Type:" list.
const TypeRow &type_row(int index);
int type_count();
QStringList type_entries();
QStringList group_entries();  // "1".."20"
QStringList line_entries();   // "10", "20", "50", "100", "200"
QStringList system_entries(); // "1", "2", "3", "4", "10", "50", "200"

// Caption of the lines list: "Channels/Group" for the types that hold
// channel lines (conventional and race), "ID's/Group" for talkgroup IDs.
QString lines_caption(int type_index);
// The total and its colour (0xRRGGBB): red above 200 channels except for a
// conventional system, else green.
int total(const QString &groups_entry, const QString &lines_entry);
int total_color(int total, int type_index);

// The list indexes remembered between runs (f_newsys1..3); a missing or
// unusable value gives the default (Conventional, 10 groups, 20 lines).
struct Choices
{
    int type = 0;
    int groups = 9;
    int lines = 1;
};
Choices load_choices(const SettingsStore &store);
void save_choices(SettingsStore &store, const Choices &c);

// What "Create" makes.
struct Request
{
    QString name;
    int type_index = 0;
    int groups = 10;
    int lines = 20;
    int systems = 1;
    bool testdata = false;
};

QString system_name(const QString &name, int n, int count);
QString group_name(int n, int group);

// Tables and working file of system n (the image was emptied before): the
// defaults of a new system, then the creator's names, keys and type.
void create_system(AppState &st, const Request &r, int n);

} // namespace creator
