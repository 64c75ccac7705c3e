#pragma once
#include "core/edition.h"
#include "core/image.h"
#include "core/soft_bandplan.h"

#include <QString>
#include <array>
#include <memory>

class SerialPort;
class SettingsStore;

// What the windows do for the plain code when it changes the image under them.
// The channel editor and the system parameters window put their own in place;
// tests of plain code leave the defaults, which do nothing.
class EditorHooks
{
public:
    virtual ~EditorHooks() = default;
    // Empties the cells of the channel editor's group grids 0..19 (row counts kept).
    virtual void refresh_grids() {}
    // Empties the system name and file name boxes of the system parameters window
    // and sets its quick-key list to "None".
    virtual void clear_general_fields() {}
};

// The folders every file of the program lives in; none ends with a separator.
struct Folders
{
    QString documents;
    QString appdata;
    QString program;
    QString work_dir;
    QString settings_dir;
    QString userdata_dir;
    QString backup_dir;
    QString rec_dir;
    QString datadir;
    QString uasddir;
};

// Default channel data: use flag and value of items 0..7.
struct DefaultData
{
    std::array<int, 8> use{};
    std::array<int, 8> value{};
};

// The process-wide state of the main program: edition, image, folders,
// settings and the current selection. One object owns it; windows and engines
// get it passed in. Tests build their own.
struct AppState
{
    AppState();
    ~AppState();

    Edition edition;
    Image image;
    Folders dirs;
    std::unique_ptr<SettingsStore> settings;
    EditorHooks *hooks = nullptr; // never null after construction

    int cur_syst = 1;
    int prev_syst = 1;
    int syst_class = 0;   // 0 conventional, 1 trunk, 2 race
    // Talkgroup ID family of the shown system: 0 none, 1 Motorola Type 1,
    // 2 Motorola Type 2 and APCO 25, 3 EDACS, 4 LTR.
    int trunk_family = 0;
    int cur_group = 0;
    int max_rows = 200;
    int data_changed = 0;
    // The port object of the session that holds the scanner port, null when
    // free; `live_open` follows from it (both written by scanner_link/port_hold.cpp).
    const SerialPort *port_holder = nullptr;
    int live_open = 0;
    int program_closing = 0;
    int autobackup = 0;
    int quickkey_labels = 1;
    int vc_closing = 0;   // 1 while the virtual control closes
    // Above 0 while a serial dialog or a long command works on the image; the
    // automatic backup waits until it is 0 again.
    int command_busy = 0;
    int defgroupie = 10;

    std::array<int, 20> softoptions{};
    DefaultData defdata;
    // Software band plan rules, read from bplan.dat at start-up.
    SoftBandplan soft_bandplan;

    int comport = 1;
    int baudrate = 115200;

    // Grid sort codes of the four families.
    int freq_asc = 3, freq_des = 4, mot_asc = 3, mot_des = 4;
    int eda_asc = 5, eda_des = 6, ltr_asc = 5, ltr_des = 6;

    int max_systems() const { return edition.max_systems; }
    void set_hooks(EditorHooks *h);

private:
    EditorHooks m_no_hooks;
};

// Marks a serial dialog or long command for as long as it lives (see command_busy).
class CommandBusyScope
{
public:
    explicit CommandBusyScope(AppState &st) : m_st(st) { ++m_st.command_busy; }
    ~CommandBusyScope() { --m_st.command_busy; }
    CommandBusyScope(const CommandBusyScope &) = delete;
    CommandBusyScope &operator=(const CommandBusyScope &) = delete;

private:
    AppState &m_st;
};
