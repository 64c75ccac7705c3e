/*
 * Loads and saves what the import window keeps between openings through the web database settings
 * store, with a remembered password held in the desktop secret store. Check boxes are written as
 * "1" or "0". Numbers are parsed leniently and then checked against allowed ranges, so an absent
 * or damaged value gives a fixed one.
 */
#include "webdb_client/import_settings.h"

#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "webdb_client/webdb_settings.h"

namespace webdb {

namespace {
const QString kPassSetting = QStringLiteral("pass");

bool ticked(const SettingsStore &s, const char *name, bool def)
{
    // Compares with exactly "1"; any other stored text, such as "0" or " 1", reads as unticked.
    return get_webdb_setting(s, QString::fromLatin1(name), def ? QStringLiteral("1x") : QStringLiteral("0x")) ==
           QLatin1String("1");
}

void save_box(SettingsStore &s, const char *name, bool on)
{
    save_webdb_setting(s, QString::fromLatin1(name), on ? QStringLiteral("1") : QStringLiteral("0"));
}

int number_or(const QString &text, int def)
{
    // Text that is not a number, or whose value lies outside about ±2e9, gives `def`. Otherwise
    // the value is truncated toward zero: " 12.7 " gives 12 and "-3.9" gives -3. The range check
    // keeps the int conversion from overflowing.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v > -2e9 && v < 2e9 ? int(v) : def;
}
} // namespace

QString password_secret_key() { return QStringLiteral("webdb/password"); }

Credentials load_credentials(const SettingsStore &s)
{
    Credentials c;
    c.user = get_webdb_setting(s, QStringLiteral("user"), QString());
    // The clear "pass" value counts only while remembering is off. With "savepass" at "1" the
    // password comes from the secret store alone, and is empty when the store has none.
    c.remember = get_webdb_setting(s, kRememberSetting, QStringLiteral("0x")) == QLatin1String("1");
    const QString legacy = get_webdb_setting(s, kPassSetting, QString());
    if (c.remember) {
        c.password = secrets::read(password_secret_key()).value_or(QString());
    } else if (!legacy.isEmpty()) {
        // A clear password found this way is used and the choice reads as remembered, so a save
        // that keeps the choice writes it to the secret store.
        c.password = legacy;
        c.remember = true;
    }
    return c;
}

bool save_credentials(SettingsStore &s, const Credentials &c)
{
    // Read before the choice is overwritten below; it decides whether the secret store entry has
    // to be removed.
    const bool was_remembered = get_webdb_setting(s, kRememberSetting, QStringLiteral("0x")) == QLatin1String("1");
    save_webdb_setting(s, QStringLiteral("user"), c.user);
    save_webdb_setting(s, kRememberSetting, c.remember ? QStringLiteral("1") : QStringLiteral("0"));
    // The clear "pass" value goes on every save. A remembered non-empty password then goes to the
    // secret store, and the result of that write is returned.
    s.remove(kWebdbSettingsKey, kPassSetting);
    if (c.remember && !c.password.isEmpty())
        return secrets::write(password_secret_key(), c.password);
    // Only a password kept before has to go; the store is not asked otherwise.
    if (was_remembered)
        secrets::remove(password_secret_key());
    return true;
}

WindowOptions load_import_options(const SettingsStore &s)
{
    WindowOptions o;
    o.tag_filters = ticked(s, "useroptc1", false);
    o.remove_spaces = ticked(s, "useroptc2", true);
    o.keep_short_tags = ticked(s, "useroptc3", true);
    o.display_tags = ticked(s, "useroptc4", true);
    o.upper_case = ticked(s, "useroptc5", false);
    o.edacs_afs = ticked(s, "useroptc6", true);
    o.debug = ticked(s, "debug", false);
    o.cc_primary = ticked(s, "ccpri", true);
    o.cc_alternate = ticked(s, "ccalt", true);
    o.cc_all = ticked(s, "ccall", false);
    o.pro96 = ticked(s, "sppro96", false);
    o.rename_scanlists = ticked(s, "renslc", false);
    return o;
}

void save_import_options(SettingsStore &s, const WindowOptions &o)
{
    save_box(s, "useroptc1", o.tag_filters);
    save_box(s, "useroptc2", o.remove_spaces);
    save_box(s, "useroptc3", o.keep_short_tags);
    save_box(s, "useroptc4", o.display_tags);
    save_box(s, "useroptc5", o.upper_case);
    save_box(s, "useroptc6", o.edacs_afs);
    save_box(s, "debug", o.debug);
    save_box(s, "ccpri", o.cc_primary);
    save_box(s, "ccalt", o.cc_alternate);
    save_box(s, "ccall", o.cc_all);
    save_box(s, "sppro96", o.pro96);
    save_box(s, "renslc", o.rename_scanlists);
}

int stored_country_id(const SettingsStore &s)
{
    // The "1x" fallback is not a number, so an absent entry parses to 0 and maps to 1, as do "0",
    // "-4" or "250"; "37" stays 37.
    const int id = number_or(get_webdb_setting(s, QStringLiteral("country"), QStringLiteral("1x")), 0);
    return id <= 0 || id > 200 ? 1 : id;
}

Placement stored_placement(const SettingsStore &s, int screen_width, int screen_height)
{
    Placement p;
    // Each fallback ends in "x" and parses to 0, so an absent value gets the fixed placement
    // below.
    const int left = number_or(get_webdb_setting(s, QStringLiteral("window_left"), QStringLiteral("100x")), 0);
    const int top = number_or(get_webdb_setting(s, QStringLiteral("window_top"), QStringLiteral("100x")), 0);
    const int height = number_or(get_webdb_setting(s, QStringLiteral("window_height"), QStringLiteral("8000x")), 0);
    // With a screen 20000 wide, a left of 300 stays, while 0 or 19600 (not below 19500) gives 100.
    // A height must lie strictly between 8000 and the screen's height.
    p.left = left > 0 && left < screen_width - 500 ? left : 100;
    p.top = top > 0 && top < screen_height - 500 ? top : 100;
    p.height = height > 8000 && height < screen_height ? height : 8000;
    return p;
}

void save_placement(SettingsStore &s, int left, int top, int width, int height)
{
    save_webdb_setting(s, QStringLiteral("window_left"), QString::number(left));
    save_webdb_setting(s, QStringLiteral("window_top"), QString::number(top));
    save_webdb_setting(s, QStringLiteral("window_width"), QString::number(width));
    save_webdb_setting(s, QStringLiteral("window_height"), QString::number(height));
}

} // namespace webdb
