// Command framing, the builder's refusals, reply assembly and the status-query rule.
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "scanner_link/dispatcher.h"
#include "scanner_link/protocol.h"
#include "support/testenv.h"

#include <QTest>

using namespace proto;

// Qt test slots come in pairs: each "_data" slot fills a table with QTest::addColumn and newRow,
// and the slot of the same name then runs once per row, reading that row through QFETCH.
class TestProtocol : public QObject
{
    Q_OBJECT
private slots:
    void framing_data();
    void framing();
    void hostile_fields_refused_data();
    void hostile_fields_refused();
    void refused_command_writes_nothing();
    void assembly_data();
    void assembly();
    void two_field_rule_data();
    void two_field_rule();
    void bare_refusals_data();
    void bare_refusals();
    void step_timeout_rule_data();
    void step_timeout_rule();
    void line_settings_data();
    void line_settings();
    void port_map();
};

void TestProtocol::framing_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << plain("MDL").text() << "MDL\r";
    // chain_request puts a blank between the comma and the index ("SIN, 12"), and it does so for
    // -1 too; indexed, used for set and create, puts none ("GIN,7").
    QTest::newRow("chain request has the blank") << chain_request("SIN", 12).text() << "SIN, 12\r";
    QTest::newRow("chain request of -1") << chain_request("TFQ", -1).text() << "TFQ, -1\r";
    QTest::newRow("set and create have none") << indexed("GIN", 7).text() << "GIN,7\r";
    QTest::newRow("key press") << CommandBuilder("KEY").field("H").field("P").build().text() << "KEY,H,P\r";
    // Param::keyword looks its code up in a table, so the test expects code 14 to come out as the
    // word "M82C".
    QTest::newRow("keyword from the table") << CommandBuilder("CSY").add(Param::keyword(14)).build().text()
                                            << "CSY,M82C\r";
    // Each Param::number is clamped into its range: 300 in 0..255 gives 255, -4 in 0..5 gives 0,
    // and -2 in -5..5 stays -2.
    QTest::newRow("numbers clamped") << CommandBuilder("SIN").index(3).add(Param::number(300, 0, 255))
                                            .add(Param::number(-4, 0, 5)).add(Param::number(-2, -5, 5)).build().text()
                                     << "SIN,3,255,0,-2\r";
    // Cleaning a name turns commas into semicolons and drops double quotes, so the name cannot
    // shift or split the fields.
    QTest::newRow("comma in a name becomes a semicolon")
        << CommandBuilder("GIN").index(2).add(Param::name("Fire, \"EMS\"", 16)).build().text() << "GIN,2,Fire; EMS\r";
    // The 16-character cut is made after cleaning: "A,BCDEFGHIJKLMNOPQR" becomes
    // "A;BCDEFGHIJKLMNOPQR", and its first 16 characters are "A;BCDEFGHIJKLMNO".
    QTest::newRow("name cut after cleaning")
        << CommandBuilder("SIN").index(1).add(Param::name("A,BCDEFGHIJKLMNOPQR", 16)).build().text()
        << "SIN,1,A;BCDEFGHIJKLMNO\r";
    // A CR inside a Param::name is removed and the command still builds, unlike a CR in a raw
    // field (see hostile_fields_refused).
    QTest::newRow("name with CR cleaned, not refused")
        << CommandBuilder("TIN").index(1).add(Param::name("Bad\rPOF")).build().text() << "TIN,1,BadPOF\r";
    // Empty fields keep their commas, so the fields after them stay in their places.
    QTest::newRow("empty fields kept") << CommandBuilder("TFQ").index(5).field("08510125").field("").field("")
                                              .build().text()
                                       << "TFQ,5,08510125,,\r";
}

void TestProtocol::framing()
{
    QFETCH(QString, built);
    QFETCH(QString, line);
    QCOMPARE(built, line);
}

void TestProtocol::hostile_fields_refused_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("keyword");
    // In the keyword column, -2 means "use raw fields": the slot then adds the raw text and "ok".
    // A value of -1 or more goes through Param::keyword instead, which is how 15 (past the table)
    // and -1 are tried.
    QTest::newRow("CR starts a second command") << "CIN" << "0\rCLR" << -2;
    QTest::newRow("LF in a value") << "TRN" << "1\n" << -2;
    QTest::newRow("comma shifts the fields") << "TFQ" << "3,POF" << -2;
    QTest::newRow("type code outside the table") << "CSY" << "" << 15;
    QTest::newRow("negative type code") << "CSY" << "" << -1;
    QTest::newRow("lower-case word") << "csy" << "" << -2;
    QTest::newRow("word with a comma") << "S,N" << "" << -2;
    QTest::newRow("word with a CR") << "CL\r" << "" << -2;
}

void TestProtocol::hostile_fields_refused()
{
    QFETCH(QString, word);
    QFETCH(QString, raw);
    QFETCH(int, keyword);
    CommandBuilder b(word);
    // Each command gets index 4 before the field under test, so the refusal can only come from the
    // word, the raw field or the keyword.
    b.index(4);
    if (keyword >= -1)
        b.add(Param::keyword(keyword));
    else
        b.field(raw).field("ok");
    const Command c = b.build();
    // A refused build must carry a reason, and both its text and its line must be empty, so a
    // caller can never send part of it.
    QVERIFY(!c.ok());
    QVERIFY(!c.error().isEmpty());
    QCOMPARE(c.text(), QString());
    QCOMPARE(c.line(), QString());
}

void TestProtocol::refused_command_writes_nothing()
{
    // Nothing reaches the port, whether it is open or not.
    SerialPort port;
    QVERIFY(!send(port, CommandBuilder("SIN").index(1).field("a\rb").build()));
    // Here the refusal comes from adding the chain index after a field.
    QVERIFY(!send(port, CommandBuilder("SIN").field("x").chain_index(1).build()));
}

void TestProtocol::assembly_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QString>("rest");
    QTest::newRow("one piece") << QStringList{"SCT,3\r"} << true << QStringList{"SCT,3"} << "";
    QTest::newRow("split inside the word") << QStringList{"S", "IN,CN", "V,Police\r"} << true
                                           << QStringList{"SIN,CNV,Police"} << "";
    QTest::newRow("split before the CR") << QStringList{"QGL,1211111111", "\r"} << true << QStringList{"QGL,1211111111"}
                                         << "";
    // A reply without its CR stays pending, and no reply is reported.
    QTest::newRow("not yet complete") << QStringList{"SIN,CNV", ",Pol"} << false << QStringList{} << "SIN,CNV,Pol";
    QTest::newRow("two replies in one read") << QStringList{"SIN,ERR\rSIN,CNV,A\r"} << true
                                             << QStringList{"SIN,ERR", "SIN,CNV,A"} << "";
    QTest::newRow("a reply and the start of the next") << QStringList{"TRN,1\rTR"} << false << QStringList{"TRN,1"}
                                                       << "TR";
    // The LF before the reply is dropped, but the one after its CR stays pending. complete() is
    // therefore false, because it also needs nothing left over.
    QTest::newRow("line feeds dropped") << QStringList{"\nMEM,41\r\n"} << false << QStringList{"MEM,41"} << "\n";
    QTest::newRow("nothing") << QStringList{""} << false << QStringList{} << "";
}

void TestProtocol::assembly()
{
    QFETCH(QStringList, pieces);
    QFETCH(bool, complete);
    QFETCH(QStringList, replies);
    QFETCH(QString, rest);
    ReplyAssembler rx;
    for (const QString &p : pieces)
        rx.feed(p);
    QCOMPARE(rx.complete(), complete);
    QCOMPARE(rx.has_reply(), !replies.isEmpty());
    // The copy keeps every reply before the loop below drains rx, so take_latest can be checked
    // against the same input.
    ReplyAssembler latest = rx;
    QStringList got;
    while (rx.has_reply())
        got << rx.take_reply();
    QCOMPARE(got, replies);
    QCOMPARE(rx.pending(), rest);
    // The latest reply wins over an earlier one (a late answer to a resent request).
    QCOMPARE(latest.take_latest(), replies.isEmpty() ? QString() : replies.constLast());
    QCOMPARE(latest.pending(), rest);
}

void TestProtocol::two_field_rule_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("value");
    QTest::newRow("word and value") << "SCT,12\r" << "12";
    QTest::newRow("line feed around") << "\nSIH,105\r\n" << "105";
    // two_field_value accepts only text that is exactly one reply of a word and one value. Two
    // replies, a third field, a word alone or silence all give an empty string.
    QTest::newRow("two replies joined") << "SCT,12\rSCT,12\r" << "";
    QTest::newRow("three fields") << "MEM,41,9\r" << "";
    QTest::newRow("word alone") << "SIH\r" << "";
    QTest::newRow("silence") << "" << "";
    // "NG" comes back as an ordinary value here. Deciding whether it is a refusal is left to
    // is_refusal.
    QTest::newRow("NG is a value") << "SIH,NG\r" << "NG";
}

void TestProtocol::two_field_rule()
{
    QFETCH(QString, reply);
    QFETCH(QString, value);
    QCOMPARE(two_field_value(reply), value);
}

void TestProtocol::bare_refusals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");   // with_word(text, "TRN")
    QTest::addColumn<QString>("line");    // comlink::line_of(text, "TRN")
    QTest::newRow("bare ERR") << "ERR\r" << "TRN,ERR\r" << "TRN,ERR";
    QTest::newRow("bare NG with line feed") << "\nNG\r" << "TRN,NG\r" << "TRN,NG";
    QTest::newRow("word form unchanged") << "TRN,ERR\r" << "TRN,ERR\r" << "TRN,ERR";
    // with_word names only the bare "ERR" and leaves the earlier late answer as it was. line_of
    // then picks the TRN line out of both.
    QTest::newRow("after a late answer") << "SIN,CNV,x\rERR\r" << "SIN,CNV,x\rTRN,ERR\r" << "TRN,ERR";
    QTest::newRow("a record is no refusal") << "TRN,1,2,ERRX\r" << "TRN,1,2,ERRX\r" << "TRN,1,2,ERRX";
    // "ERRAND" is not a bare refusal, so it is left unnamed, and there is no TRN line for line_of
    // to find.
    QTest::newRow("ERR inside a name") << "ERRAND\r" << "ERRAND\r" << "";
    QTest::newRow("another word") << "GIN,ERR\r" << "GIN,ERR\r" << "";
}

// A bare "ERR"/"NG" (as real firmware answers) is taken as the awaited command's refusal.
void TestProtocol::bare_refusals()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    QFETCH(QString, line);
    QCOMPARE(with_word(text, QStringLiteral("TRN")), named);
    QCOMPARE(comlink::line_of(text, QStringLiteral("TRN")), line);
    // is_refusal must hold exactly when the TRN line ends in ",ERR" or ",NG". "TRN,1,2,ERRX" and
    // an empty line do not count.
    QCOMPARE(is_refusal(reply_fields(line)), line.endsWith(QLatin1String(",ERR")) || line.endsWith(QLatin1String(",NG")));
}

void TestProtocol::step_timeout_rule_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("seconds");
    // step_timeout keeps a setting only in the range 3..29. Anything else, including text that is
    // not a number and an empty string, gives 8.
    QTest::newRow("default 6") << "6" << 6;
    QTest::newRow("2 is too short") << "2" << 8;
    QTest::newRow("3 taken") << "3" << 3;
    QTest::newRow("29 taken") << "29" << 29;
    QTest::newRow("30 too long") << "30" << 8;
    QTest::newRow("not a number") << "abc" << 8;
    QTest::newRow("empty") << "" << 8;
}

void TestProtocol::step_timeout_rule()
{
    QFETCH(QString, setting);
    QFETCH(int, seconds);
    QCOMPARE(step_timeout(setting), seconds);
    TestEnv env;
    SettingsStore store(env.settings_file());
    // With no "readtimeout" saved, the store gives the default of 6. After the setting is saved,
    // the store follows the same rule as the plain text.
    QCOMPARE(step_timeout(store), 6);
    store.save_setting(QStringLiteral("readtimeout"), setting);
    QCOMPARE(step_timeout(store), seconds);
}

void TestProtocol::line_settings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("baud");
    // parse_line_settings returns the speed only for no parity (n or N), 8 data bits and 1 stop
    // bit, with a speed present. Every other text gives 0.
    QTest::newRow("57600") << "57600,n,8,1" << 57600;
    QTest::newRow("115200, capital N") << "115200,N,8,1" << 115200;
    QTest::newRow("parity even") << "9600,e,8,1" << 0;
    QTest::newRow("seven bits") << "9600,n,7,1" << 0;
    QTest::newRow("no speed") << ",n,8,1" << 0;
    QTest::newRow("short") << "9600" << 0;
}

void TestProtocol::line_settings()
{
    QFETCH(QString, text);
    QFETCH(int, baud);
    QCOMPARE(serial::parse_line_settings(text), baud);
    SerialPort port;
    // set_settings succeeds exactly when the text parses. The port then keeps the form
    // serial::line_settings builds from the speed, not the text it was given.
    QCOMPARE(port.set_settings(text), baud != 0);
    if (baud)
        QCOMPARE(port.settings(), serial::line_settings(baud));
}

void TestProtocol::port_map()
{
    TestEnv env;
    SettingsStore store(env.settings_file());
    // A port number maps to the "comdevice" key with that number appended. Ports with nothing
    // saved, here 0 and 100, give an empty string.
    store.save_setting(QStringLiteral("comdevice4"), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(serial::device_for_port(4, &store), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(serial::device_for_port(0, &store), QString());
    QCOMPARE(serial::device_for_port(100, &store), QString());
    SerialPort port;
    port.set_store(&store);
    // The port looks its device up in the store passed to set_store, so comm port 4 resolves to
    // the saved path.
    port.set_comm_port(4);
    QCOMPARE(port.device(), QStringLiteral("/dev/ttyUSB0"));
}

QTEST_MAIN(TestProtocol)
#include "test_protocol.moc"
