// What the import window keeps between openings: the account (the password
// only in the secret store, and only when asked), the option boxes, the
// country and the placement.
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "support/testenv.h"
#include "webdb_client/import_settings.h"
#include "webdb_client/webdb_settings.h"

#include <QFile>
#include <QTest>

using namespace webdb;

// The secret store is switched to memory once for the whole class, so every secrets::read below
// sees only what these tests wrote.
class TestImportSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { secrets::use_memory_store(); }
    void password_kept_only_when_remembered_data();
    void password_kept_only_when_remembered();
    void clear_password_of_earlier_version_moves_out();
    void options_defaults_and_round_trip();
    void country_id_data();
    void country_id();
    void placement_data();
    void placement();
};

void TestImportSettings::password_kept_only_when_remembered_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("remembered") << true;
    QTest::newRow("not remembered") << false;
}

void TestImportSettings::password_kept_only_when_remembered()
{
    QFETCH(bool, remember);
    TestEnv env;
    auto st = env.make_state();
    // Blanks at both ends and a comma make the read-back compare show that the password is kept
    // exactly as given.
    const QString pw = QStringLiteral("  s3cret,pw ");
    // A remembered password is saved first, so the "not remembered" row proves that saving with
    // remember off removes the stored secret rather than leaving the older one.
    QVERIFY(save_credentials(*st->settings, Credentials{"dummy", "older", true}));
    QVERIFY(save_credentials(*st->settings, Credentials{"dummy", pw, remember}));
    st->settings->sync();

    // The settings file is read raw after sync to show that the password text never lands in it,
    // whichever way remember is set.
    QFile f(env.settings_file());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(!QString::fromUtf8(f.readAll()).contains("s3cret"));

    const Credentials back = load_credentials(*st->settings);
    QCOMPARE(back.user, QStringLiteral("dummy"));
    QCOMPARE(back.remember, remember);
    // Without remember, the loaded password is empty and the secret store has no entry under the
    // password key.
    QCOMPARE(back.password, remember ? pw : QString());
    QCOMPARE(secrets::read(password_secret_key()).has_value(), remember);
}

void TestImportSettings::clear_password_of_earlier_version_moves_out()
{
    TestEnv env;
    auto st = env.make_state();
    // A password in the plain "pass" setting is read back and taken as remembered. Saving then
    // moves it into the secret store and empties the setting, and later loads read it from there.
    save_webdb_setting(*st->settings, "user", "dummy");
    save_webdb_setting(*st->settings, "pass", "plain1");
    Credentials c = load_credentials(*st->settings);
    QCOMPARE(c.password, QStringLiteral("plain1"));
    QVERIFY(c.remember);
    QVERIFY(save_credentials(*st->settings, c));
    QVERIFY(get_webdb_setting(*st->settings, "pass", QString()).isEmpty());
    QCOMPARE(secrets::read(password_secret_key()), std::optional<QString>("plain1"));
    QCOMPARE(load_credentials(*st->settings).password, QStringLiteral("plain1"));
}

void TestImportSettings::options_defaults_and_round_trip()
{
    TestEnv env;
    auto st = env.make_state();
    // A fresh state gives the defaults checked here. Each box is stored as "1" or "0" under a
    // short setting name: here "useroptc5" follows upper_case and "ccpri" follows cc_primary.
    WindowOptions o = load_import_options(*st->settings);
    QVERIFY(!o.tag_filters && o.remove_spaces && o.keep_short_tags && o.display_tags && !o.upper_case);
    QVERIFY(o.edacs_afs && !o.debug && o.cc_primary && o.cc_alternate && !o.cc_all && !o.pro96);
    o.upper_case = true;
    o.cc_primary = false;
    save_import_options(*st->settings, o);
    QCOMPARE(get_webdb_setting(*st->settings, "useroptc5", QString()), QStringLiteral("1"));
    QCOMPARE(get_webdb_setting(*st->settings, "ccpri", QString()), QStringLiteral("0"));
    const WindowOptions back = load_import_options(*st->settings);
    QVERIFY(back.upper_case && !back.cc_primary && back.cc_alternate);
    // Only the text "1" ticks a box.
    save_webdb_setting(*st->settings, "ccalt", "yes");
    QVERIFY(!load_import_options(*st->settings).cc_alternate);
}

void TestImportSettings::country_id_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("id");
    // A country setting that is missing, not a number, zero, negative or above 200 falls back to
    // id 1. "165" is kept, since only the range is checked and not whether a country has that id.
    QTest::newRow("missing") << QString() << 1;
    QTest::newRow("Canada") << "2" << 2;
    QTest::newRow("Select") << "0" << 1;
    QTest::newRow("negative") << "-4" << 1;
    QTest::newRow("beyond 200") << "201" << 1;
    QTest::newRow("not a number") << "abc" << 1;
    QTest::newRow("no entry but in range") << "165" << 165;
}

void TestImportSettings::country_id()
{
    QFETCH(QString, stored);
    QFETCH(int, id);
    TestEnv env;
    auto st = env.make_state();
    // A null row value leaves the setting unwritten, which is what the "missing" row needs; an
    // empty string would still be written.
    if (!stored.isNull())
        save_webdb_setting(*st->settings, "country", stored);
    QCOMPARE(stored_country_id(*st->settings), id);
}

void TestImportSettings::placement_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("want_left");
    QTest::addColumn<int>("want_height");
    // Screen 15360 x 11520 twips.
    QTest::newRow("kept") << "2000" << "9000" << 2000 << 9000;
    QTest::newRow("zero left") << "0" << "9000" << 100 << 9000;
    QTest::newRow("negative left") << "-30" << "9000" << 100 << 9000;
    QTest::newRow("left near the edge") << "14900" << "9000" << 100 << 9000;
    QTest::newRow("height exactly 8000") << "2000" << "8000" << 2000 << 8000;
    QTest::newRow("height beyond the screen") << "2000" << "12000" << 2000 << 8000;
}

void TestImportSettings::placement()
{
    QFETCH(QString, left);
    QFETCH(QString, height);
    QFETCH(int, want_left);
    QFETCH(int, want_height);
    TestEnv env;
    auto st = env.make_state();
    save_webdb_setting(*st->settings, "window_left", left);
    save_webdb_setting(*st->settings, "window_height", height);
    // The screen size is given in twips. Top is never stored here and comes back as 100 in every
    // row.
    const Placement p = stored_placement(*st->settings, 15360, 11520);
    QCOMPARE(p.left, want_left);
    QCOMPARE(p.top, 100);
    QCOMPARE(p.height, want_height);
}

QTEST_GUILESS_MAIN(TestImportSettings)
#include "test_import_settings.moc"
