// The plain rules of the QuickKey status dialog and of the change-all dialog:
// key <-> position, the status string, the QSL record, and setting every slot.
#include "core/change_all.h"
#include "core/image.h"
#include "core/sysqkey_status.h"
#include "scanner_link/sysqkey_link.h"

#include <QTest>

namespace {

// Cuts a 100-character status into ten 10-character pages joined by commas, the shape the QSL
// reply and command carry; characters 0 to 9 form the first page.
QString pages(const QString &status)
{
    QStringList p;
    // Ten pages are made whatever the length, so a short status gives short or empty pages but
    // still nine commas.
    for (int k = 0; k < 10; ++k)
        p << status.mid(10 * k, 10);
    return p.join(QLatin1Char(','));
}

} // namespace

class TestSysqkeyRules : public QObject
{
    Q_OBJECT
private slots:
    void key_and_position_data();
    void key_and_position();
    void status_string_round_trip();
    void used_keys_and_system_list();
    void qsl_reply_data();
    void qsl_reply();
    void qsl_command();
    void normal_values_data();
    void normal_values();
    void apply_to_every_slot();
    void apply_without_ticks_changes_nothing();
};

// Positions not ending in 0 carry their own number as key, while the tenth box of each row carries
// that row's round key: 10 gives 0, 20 gives 10, 100 gives 90.
void TestSysqkeyRules::key_and_position_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("key");
    QTest::newRow("first") << 1 << 1;
    QTest::newRow("key 0 is position 10") << 10 << 0;
    QTest::newRow("key 11") << 11 << 11;
    QTest::newRow("key 10 is position 20") << 20 << 10;
    QTest::newRow("key 99") << 99 << 99;
    QTest::newRow("key 90 is position 100") << 100 << 90;
}

void TestSysqkeyRules::key_and_position()
{
    QFETCH(int, position);
    QFETCH(int, key);
    QCOMPARE(sysqk::key_at_position(position), key);
    QCOMPARE(sysqk::position_of_key(key), position);
    // Captions are looked up by zero-based box index, so box 19 reads "10".
    QCOMPARE(sysqk::box_caption(position - 1), QString::number(key));
}

// Only '1' reads as ticked, and make_string writes '1' or '2', so the never-used '0' at index 9
// comes back as '2'.
void TestSysqkeyRules::status_string_round_trip()
{
    QString s(100, QLatin1Char('1'));
    s[9] = QLatin1Char('0');  // key 0, never used
    s[19] = QLatin1Char('2'); // key 10, off
    s[50] = QLatin1Char('x'); // junk counts as off
    const sysqk::Flags t = sysqk::ticked_from(s);
    QVERIFY(t[0] && !t[9] && !t[19] && !t[50] && t[99]);
    const QString back = sysqk::make_string(t);
    QCOMPARE(back.size(), 100);
    QVERIFY(!back.contains(QLatin1Char('0')));
    QCOMPARE(back.at(9), QLatin1Char('2'));
    QCOMPARE(back.at(19), QLatin1Char('2'));
    QCOMPARE(back.at(0), QLatin1Char('1'));
    // A short string (from an old profile) leaves the rest unticked.
    QVERIFY(!sysqk::ticked_from(QStringLiteral("11"))[2]);
}

void TestSysqkeyRules::used_keys_and_system_list()
{
    Image im;
    im.sysdata[1][1] = "Fire";
    im.sysdata[1][2] = "1"; // key 0
    im.sysdata[2][1] = "police";
    im.sysdata[2][2] = "11"; // key 10
    im.sysdata[3][1] = "Airport";
    im.sysdata[3][2] = "11";
    im.sysdata[4][1] = "None";
    im.sysdata[4][2] = "0";
    im.sysdata[5][1] = "Junk";
    im.sysdata[5][2] = "abc";
    im.sysdata[400][1] = "Last";
    im.sysdata[400][2] = "100"; // key 99
    im.sysdata[401][2] = "50";  // beyond the edition's slots
    // Field 2 holds one more than the key: "1" lands in box 9 (key 0), "11" in box 19 (key 10) and
    // "100" in box 98 (key 99), while "0" and "abc" mark nothing. Only slots up to 400 are
    // scanned, so slot 401's "50" (key 49) is left out.
    const sysqk::Flags used = sysqk::used_boxes(im, 400);
    QList<int> boxes;
    for (int c = 0; c < 100; ++c)
        if (used[size_t(c)])
            boxes << c;
    QCOMPARE(boxes, (QList<int>{9, 19, 98}));
    // Both systems on key 10 are listed as "key:name", and Airport in slot 3 comes before police
    // in slot 2.
    QCOMPARE(sysqk::systems_of_key(im, 400, 10), (QStringList{"10:Airport", "10:police"}));
    QCOMPARE(sysqk::systems_of_key(im, 400, 0), (QStringList{"0:Fire"}));
    QVERIFY(sysqk::systems_of_key(im, 400, 49).isEmpty());
}

// A good reply is "QSL," then ten 10-character pages and a carriage return; each other row breaks
// one rule: nine pages (98 characters), a 9-character first page, the digit 3, "NG", or the word
// QGL.
void TestSysqkeyRules::qsl_reply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("taken");
    QString s(100, QLatin1Char('1'));
    s[9] = QLatin1Char('0');
    s[42] = QLatin1Char('2');
    QTest::newRow("ten pages") << "QSL," + pages(s) + "\r" << true;
    QTest::newRow("nine pages") << "QSL," + pages(s).left(98) + "\r" << false;
    QTest::newRow("short page") << "QSL," + pages(s).mid(1) + "\r" << false;
    QTest::newRow("bad character") << "QSL," + pages(QString(99, '1') + "3") + "\r" << false;
    QTest::newRow("NG") << "QSL,NG\r" << false;
    QTest::newRow("other word") << "QGL," + pages(s) + "\r" << false;
}

void TestSysqkeyRules::qsl_reply()
{
    QFETCH(QString, reply);
    QFETCH(bool, taken);
    // A refused reply comes back as an empty string, which is how the test tells taken from not.
    const QString status = qsl_link::parse_reply(reply);
    QCOMPARE(!status.isEmpty(), taken);
    if (taken) {
        QCOMPARE(status.at(9), QLatin1Char('0'));
        QCOMPARE(status.at(42), QLatin1Char('2'));
        // "0" is a key no system uses: neither on nor marked; "2" is marked, off.
        QVERIFY(!sysqk::used_from_read(status)[9]);
        QVERIFY(sysqk::used_from_read(status)[42] && !sysqk::ticked_from_read(status)[42]);
        // Index 0 holds '1', so it is both used and ticked.
        QVERIFY(sysqk::used_from_read(status)[0] && sysqk::ticked_from_read(status)[0]);
    }
}

// Unlike the reply, the command has no carriage return, and it comes back empty for 99 characters
// or for 100 characters holding a comma.
void TestSysqkeyRules::qsl_command()
{
    QString s(100, QLatin1Char('2'));
    s[0] = QLatin1Char('1');
    QCOMPARE(qsl_link::command_line(s), "QSL," + pages(s));
    QVERIFY(qsl_link::command_line(QString(99, '1')).isEmpty());
    QVERIFY(qsl_link::command_line("1," + QString(98, '1')).isEmpty());
}

// Hold is kept to 0–255 and delay to 0–5. Empty, non-numeric and negative text give "0", and
// "12abc" reads as 12, so hold is 12 while delay is cut to 5.
void TestSysqkeyRules::normal_values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hold");
    QTest::addColumn<QString>("delay");
    QTest::newRow("300 / 9") << "300" << "255" << "5";
    QTest::newRow("in range") << "3" << "3" << "3";
    QTest::newRow("empty") << "" << "0" << "0";
    QTest::newRow("not a number") << "abc" << "0" << "0";
    QTest::newRow("leading digits") << "12abc" << "12" << "5";
    QTest::newRow("negative") << "-4" << "0" << "0";
}

void TestSysqkeyRules::normal_values()
{
    QFETCH(QString, text);
    QFETCH(QString, hold);
    QFETCH(QString, delay);
    QCOMPARE(change_all::normal_hold(text), hold);
    QCOMPARE(change_all::normal_delay(text), delay);
}

void TestSysqkeyRules::apply_to_every_slot()
{
    Image im;
    im.sysdata[7][1] = "Named";
    im.sysdata[7][3] = "1";
    im.sysdata[8][1] = "Same";
    im.sysdata[8][3] = "0";
    im.sysdata[8][4] = "255";
    im.sysdata[8][5] = "5";
    change_all::Choice c;
    c.set_hold = true;
    c.hold_text = "300";
    c.set_delay = true;
    c.delay_text = "9";
    c.set_lockout = true;
    c.lockout_on = false;
    c.dataskip_on = true; // not ticked: not written
    // "300" is written as hold "255", "9" as delay "5", and lockout off as "0" in field 3, for
    // slots 1 to 400. Field 7 stays empty because dataskip is not ticked.
    const change_all::Applied a = change_all::apply(im, 400, c);
    QCOMPARE(a.hold_text, QStringLiteral("255"));
    QCOMPARE(a.hold.value_or(-1), 255);
    QCOMPARE(a.delay.value_or(-1), 5);
    QVERIFY(!a.dataskip);
    QCOMPARE(a.lockout.value_or(true), false);
    for (int s : {1, 7, 8, 400}) {
        QCOMPARE(im.sysdata[s][4], QStringLiteral("255"));
        QCOMPARE(im.sysdata[s][5], QStringLiteral("5"));
        QCOMPARE(im.sysdata[s][3], QStringLiteral("0"));
        QVERIFY(im.sysdata[s][7].isEmpty());
    }
    // Slot 401 lies beyond the 400 given, so it is not written.
    QVERIFY(im.sysdata[401][4].isEmpty());
    // Only the named system whose record changed asks to be saved.
    QCOMPARE(im.sys_modified[7], 1);
    // Slot 8 already held these values, and slot 1 has no name, so neither is marked.
    QCOMPARE(im.sys_modified[8], 0);
    QCOMPARE(im.sys_modified[1], 0);
    QCOMPARE(a.systems_changed, 1);
}

void TestSysqkeyRules::apply_without_ticks_changes_nothing()
{
    Image im;
    im.sysdata[3][1] = "A";
    im.sysdata[3][4] = "7";
    // The whole table is copied so that any write at all shows up in the comparison.
    const auto before = im.sysdata;
    change_all::Choice c;
    c.hold_text = "300";
    c.delay_text = "";
    c.dataskip_on = c.lockout_on = true;
    const change_all::Applied a = change_all::apply(im, 400, c);
    // The texts are still put in normal form even though nothing is ticked to use them.
    QCOMPARE(a.hold_text, QStringLiteral("255"));
    QCOMPARE(a.delay_text, QStringLiteral("0"));
    QVERIFY(!a.hold && !a.delay && !a.dataskip && !a.lockout);
    QVERIFY(im.sysdata == before);
    QCOMPARE(im.sys_modified[3], 0);
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestSysqkeyRules)
#include "test_sysqkey_rules.moc"
