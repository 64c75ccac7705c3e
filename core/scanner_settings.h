#pragma once
#include <QString>
#include <QStringList>

#include <array>

// The scanner's global settings as the settings window `form_closecall` holds
// them: one member per control, named after the control. A list control keeps
// its 0-based chosen position (-1 = nothing chosen), a tick box its state
// (0 clear, 1 ticked, 2 greyed) and a text box its text. Families keep the
// control's own index: Text1[r] is Text1(r). Where a family starts at 1
// (the custom search rows r = 1..10) element 0 is unused, except Combo1[0],
// which is the Close Call alert mode list Combo1(0).
//
// A default-constructed value holds what the window shows when it loads.
struct ScannerSettings
{
    ScannerSettings();

    // Tab "Close Call"
    int ccmode = 2;                 // "Off", "CC Priority", "CC Do Not Disturb"
    int Check2 = 0;                 // "Close Call Override"
    int Combo15 = -1;               // pause: pause_list()
    std::array<int, 11> Combo1{};   // [0] alert mode: alert_list(); [1..10] search mode: mode_list()
    int Combo12 = -1;               // alert tone: alert_tone_list()
    int Combo13 = -1;               // alert level: alert_level_list()
    std::array<int, 7> Check3{};    // bands, by control index (see band_mask_order)
    int Check1 = 0;                 // "Enable Close Call" (kept in the file only)

    // Tab "Custom Search", rows r = 1..10 (record r, row 10 travels as record 0)
    std::array<int, 11> Check15{};  // range enabled
    std::array<QString, 11> Text1;  // lower limit, MHz
    std::array<QString, 11> Text2;  // upper limit, MHz
    std::array<QString, 11> Text3;  // alpha tag
    std::array<int, 11> Combo2{};   // step: step_list()
    std::array<int, 11> attcheck{};
    std::array<int, 11> dscheck{};
    std::array<int, 11> dlcombo{};  // delay: delay_list()
    std::array<int, 11> cccheck{};
    std::array<int, 11> apco{};     // apco_list()
    std::array<QString, 11> athres; // APCO threshold 0..20
    std::array<int, 11> locheck{};
    std::array<QString, 11> holt;   // hold time 0..255 s

    // Tab "Weather/Fips": samel[g - 1][k] is control samel<g>(k), g = 1..5;
    // k = 0 the group name, 1..8 the FIPS codes.
    std::array<std::array<QString, 9>, 5> samel;
    int wpcheck = 0;                // "Weather Priority ON"
    int wxatt = 0;
    int wxdelay = -1;               // delay_list()

    // Tab "General Settings"
    std::array<QString, 4> opentext;
    int blcombo = 0;                // backlight_list()
    int concombo = 7;               // contrast_list(): "8"
    int pricombo = -1;              // priority_list()
    int Check4 = 0;                 // "Battery Saver On"
    int Combo7 = -1;                // key beep level: keybeep_list()
    int Check5 = 0;                 // "Key Beep On" (kept in the file only)
    QString Label4 = QStringLiteral("-"); // model as last read (not in the file)
    QString Label5 = QStringLiteral("-"); // firmware as last read (not in the file)
    std::array<int, 2> Check12{};   // AGC analog, digital
    std::array<int, 7> Combo16{};   // P25 wait time and the six AGC values: agc_list(k)

    // Tab "Search/CloseCall Settings"
    int Check6 = 0;                 // "ATT On"
    int Check7 = 0;                 // "Data Skip On"
    int Check8 = 0;                 // "Pager Screen Mode" (kept in the file only)
    int Check9 = 0;                 // "Repeater Find"
    int Check10 = 0;                // "Sub Tone Search On"
    int Combo14 = 0;                // APCO mode: apco_list()
    QString Text14;                 // APCO threshold
    int Combo4 = 2;                 // delay: delay_list()
    QString Text4;                  // "Max AS:"
    int Combo5 = 0;                 // mode_list()
    int Combo6 = 0;                 // step_list()

    // Tab "Tone Out", rows i = 0..9 (row i travels as record i + 1, row 9 as 0)
    std::array<QString, 10> Text8;  // name
    std::array<QString, 10> Text9;  // frequency, MHz
    std::array<int, 10> Combo8{};   // tone_mode_list()
    std::array<int, 10> Check14{};  // ATT
    std::array<int, 10> Combo9{};   // tone_delay_list()
    std::array<QString, 10> Text10; // tone A, Hz
    std::array<QString, 10> Text11; // tone B, Hz
    std::array<int, 10> Combo10{};  // alert_tone_list()
    std::array<int, 10> Combo11{};  // alert_level_list()
    std::array<QString, 10> Text12; // duration of tone A, ms
    std::array<QString, 10> Text13; // duration of tone B, ms

    // Tab "Broadcast Screen": Check13[0..4] the presets, [5] "AM" (hidden),
    // [6 + k] custom band k = 0..9 with limits bs_low[k], bs_high[k].
    std::array<int, 16> Check13{};
    std::array<QString, 10> bs_low;
    std::array<QString, 10> bs_high;

    // Tab "Service Search Settngs", rows j = 0..11 (record j + 1)
    std::array<int, 12> ssdelay{};  // delay_list()
    std::array<int, 12> ssatt{};
    std::array<int, 12> sslock{};
    std::array<QString, 12> ssholt;

    // The Close Call command line composed by check_settings, without its CR.
    QString clc_command;

    bool operator==(const ScannerSettings &) const = default;
};

namespace scanset {

inline constexpr int kSearchRows = 10;   // custom search rows 1..10
inline constexpr int kToneRows = 10;     // tone-out rows 0..9
inline constexpr int kBsBands = 10;      // broadcast screen custom bands 0..9
inline constexpr int kServiceRows = 12;  // service search rows 0..11
inline constexpr int kSameGroups = 5;

// The lists of the window, entries in position order, as the user sees them.
QStringList ccmode_list();      // Off, CC Priority, CC Do Not Disturb
QStringList pause_list();       // 3 5 10 15 30 45 60 Inf.
QStringList alert_list();       // None, Beep, Light, Beep / Light
QStringList alert_tone_list();  // Off, 1..9
QStringList alert_level_list(); // Auto, 1..15
QStringList mode_list();        // Auto, Am, Fm, Nfm, Wfm
QStringList step_list();        // Auto, 5.0 .. 100.0
QStringList delay_list();       // 0..5
QStringList apco_list();        // Auto, Manual, Default
QStringList backlight_list();   // Infinite, 10 Sec, 30 Sec, KeyPress, Squelch
QStringList contrast_list();    // 1..15
QStringList priority_list();    // Off, On, Plus
QStringList keybeep_list();     // Auto, 1..15, Off
QStringList agc_list(int k);    // Combo16(k): 0 P25 wait 0..1000, 1 -4..6, 2 -5..5, 3 0..15, 4 -5..5, 5 -5..5, 6 0..6
QStringList tone_mode_list();   // Auto, Fm, Nfm
QStringList tone_delay_list();  // 0..5, 30, Infinite

// Check3 indexes in the order of the Close Call band mask:
// VHF Low 1, VHF Low 2, Air, VHF High 1, VHF High 2, UHF, 800/900.
inline constexpr std::array<int, 7> band_mask_order{0, 5, 1, 2, 6, 3, 4};

// "CLC," and the seven Close Call fields. A list with nothing chosen and a
// greyed override box give an empty field, so the line always has seven
// fields and the scanner keeps its own value for that field.
QString compose_clc(const ScannerSettings &s);

// Validates and normalises every text field in place and sets clc_command.
// Lists and tick boxes, Text14 and Text4 are left alone. Never fails.
void check_settings(ScannerSettings &s);

// Pieces of the check, also used by the window.
QString as_number(const QString &text);          // "" -> "0", "007" -> "7"
QString fips_code(const QString &text);          // "1" -> "000001", "" -> "------"
QString tone_text(const QString &text);          // 0..3500 Hz as "0750.0"
QString hold_number(const QString &text);        // as_number, above 255 "255"

// Clamps when leaving a threshold or hold box: only digits stay; a threshold
// above 20 becomes "8", a hold time above 255 "255"; empty stays empty.
QString clamp_threshold(const QString &text);
QString clamp_hold(const QString &text);

// Typed-character filters; a refused character is dropped.
bool digit_filter(char16_t code);
bool freq_filter(char16_t code);
bool text_filter(char16_t code);

// The search APCO threshold box shows a warning colour when its value is 0.
bool threshold_warning(const QString &text);

// Latest-firmware notice: hidden when the firmware read equals it and is
// longer than 3 characters.
bool firmware_hides_notice(const QString &firmware, const QString &latest);

// Service search captions of rows 0..11 (usbc 1: the UBCD396T names).
QStringList service_captions(bool usbc);

} // namespace scanset
