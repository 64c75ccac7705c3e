#pragma once
#include <QString>

class SettingsStore;

// What the import window keeps between openings, under the web database
// settings: the account, the country, the option boxes and the placement.
namespace webdb {

// The account of the web database. The password is kept only when the user
// asked for it, and then in the desktop's secret store, never in the settings.
struct Credentials
{
    QString user;
    QString password;
    bool remember = false;
};

// Value "savepass": "1" when the password is to be remembered.
inline const QString kRememberSetting = QStringLiteral("savepass");
// The secret store entry that holds a remembered password.
QString password_secret_key();

// The user name, the remember choice and, when remembered, the password.
// A password an earlier version left in clear under "pass" is still read
// (with the remember choice on) until the next save takes it out.
Credentials load_credentials(const SettingsStore &s);
// Stores the user name and the choice; the password goes to the secret store
// when remembered and is removed from it when it no longer is. The clear
// "pass" value is always removed. False when the secret store refused the password.
bool save_credentials(SettingsStore &s, const Credentials &c);

// The option boxes of the window, with their stored defaults.
struct WindowOptions
{
    bool tag_filters = false;       // useroptc1 "Use Tag Filters"
    bool remove_spaces = true;      // useroptc2 "Automatically Remove Spaces from Tags"
    bool keep_short_tags = true;    // useroptc3 "Do not modify tags smaller than 16 characters"
    bool display_tags = true;       // useroptc4 "Use Display tags (if available)"
    bool upper_case = false;        // useroptc5 "Convert To Upper Case"
    bool edacs_afs = true;          // useroptc6 "Convert Edacs To AFS"
    bool debug = false;             // debug
    bool cc_primary = true;         // ccpri "Import Primary Control Channels"
    bool cc_alternate = true;       // ccalt "Import Alternate Control Channels"
    bool cc_all = false;            // ccall "Import All Control Channels"
    bool pro96 = false;             // sppro96 "Pro96 "
    bool rename_scanlists = false;  // renslc "Rename Scanlists"
};
// A box is ticked exactly when its stored value is "1".
WindowOptions load_import_options(const SettingsStore &s);
void save_import_options(SettingsStore &s, const WindowOptions &o);

// The web database country id to select at load: the stored "country" taken
// as a number; not a number, 0 or less, or above 200 gives 1.
int stored_country_id(const SettingsStore &s);

// The window's stored left, top and height (twips) checked against the screen
// (twips): a left or top not above 0 or within 500 of the screen's edge gives
// 100; a height not above 8000 or not below the screen's height gives 8000.
struct Placement
{
    int left = 100, top = 100, height = 8000;
};
Placement stored_placement(const SettingsStore &s, int screen_width, int screen_height);
void save_placement(SettingsStore &s, int left, int top, int width, int height);

} // namespace webdb
