/*
 * Tests a settings store that keeps each text setting with an "x" appended and hands text back
 * with its last character cut, whether the text was stored or is the caller's default. The data
 * rows feed x_rule and ini_lookup. The other slots write through a store on a fresh TestEnv
 * settings file and read back through it or a reopened one. The last pair scans the program's
 * sources so that every get_setting call is checked for a default ending in that x.
 */
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void x_rule_data();
    void x_rule();
    void stored_form();
    void other_type_reads_as_absent();
    void subkeys_are_separate();
    void survives_reopen();
    void write_regvalue_numbers();
    void ini_lookup_data();
    void ini_lookup();
    void program_defaults_carry_the_x_data();
    void program_defaults_carry_the_x();
};

void TestSettingsStore::x_rule_data()
{
    QTest::addColumn<bool>("store");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("expected");
    // A stored value comes back whole, while the default "3000x" loses its x to give "3000"; a
    // default "0" with no x loses its only character and reads empty.
    QTest::newRow("nothing stored, default with x") << false << QString() << "3000x" << "3000";
    QTest::newRow("stored value wins") << true << "1500" << "3000x" << "1500";
    QTest::newRow("default without x loses a character") << false << QString() << "0" << "";
    QTest::newRow("stored empty reads empty, not default") << true << "" << "3000x" << "";
    // Only the front is trimmed: " 10" reads "10" but "ab " keeps its blank.
    QTest::newRow("leading blank dropped") << true << " 10" << "0x" << "10";
    QTest::newRow("trailing blank kept") << true << "ab " << "0x" << "ab ";
    QTest::newRow("folder path") << true << "/home/u/My Scanner Data Files" << "x" << "/home/u/My Scanner Data Files";
    QTest::newRow("text with comma and quote") << true << "a,b\"c" << "x" << "a,b\"c";
}

void TestSettingsStore::x_rule()
{
    QFETCH(bool, store);
    QFETCH(QString, stored);
    QFETCH(QString, def);
    QFETCH(QString, expected);
    // Row three expects the default after row two stored "1500", so each row needs its own
    // TestEnv.
    TestEnv env;
    SettingsStore s(env.settings_file());
    if (store)
        s.save_setting(QStringLiteral("panewidth"), stored);
    QCOMPARE(s.get_setting(QStringLiteral("panewidth"), def), expected);
}

void TestSettingsStore::stored_form()
{
    TestEnv env;
    SettingsStore s(env.settings_file());
    s.save_setting(QStringLiteral("defgroupie"), QStringLiteral(" 10"));
    // read_regvalue shows the raw form: " 10" is saved as "10x", and an empty value becomes a lone
    // "x", which get_setting cuts back to empty.
    QCOMPARE(s.read_regvalue(s.main_key(), QStringLiteral("defgroupie")).toString(), QStringLiteral("10x"));
    s.save_setting(QStringLiteral("lastprofile"), QString());
    QCOMPARE(s.read_regvalue(s.main_key(), QStringLiteral("lastprofile")).toString(), QStringLiteral("x"));
}

void TestSettingsStore::other_type_reads_as_absent()
{
    TestEnv env;
    SettingsStore s(env.settings_file());
    s.write_other_type(s.main_key(), QStringLiteral("datadir"), QStringLiteral("%HOME%x"));
    // A value of another type counts as absent, so the default "defx" is cut to "def"; a number
    // written by write_regvalue falls back in the same way.
    QCOMPARE(s.get_setting(QStringLiteral("datadir"), QStringLiteral("defx")), QStringLiteral("def"));
    // A number value is not a text value either.
    s.write_regvalue(s.main_key(), QStringLiteral("winleft"), QStringLiteral("5"));
    QCOMPARE(s.get_setting(QStringLiteral("winleft"), QStringLiteral("100x")), QStringLiteral("100"));
}

void TestSettingsStore::subkeys_are_separate()
{
    TestEnv env;
    SettingsStore s(env.settings_file());
    // One value name under two subkeys and none in the main key: each read sees only its own
    // subkey, and the plain read falls back to "3x" → "3".
    s.save_setting_sub(QStringLiteral("sort"), QStringLiteral("freq_asc"), QStringLiteral("7"));
    s.save_setting_sub(QStringLiteral("softie"), QStringLiteral("freq_asc"), QStringLiteral("1"));
    QCOMPARE(s.get_setting_sub(QStringLiteral("sort"), QStringLiteral("freq_asc"), QStringLiteral("3x")), QStringLiteral("7"));
    QCOMPARE(s.get_setting_sub(QStringLiteral("softie"), QStringLiteral("freq_asc"), QStringLiteral("3x")), QStringLiteral("1"));
    QCOMPARE(s.get_setting(QStringLiteral("freq_asc"), QStringLiteral("3x")), QStringLiteral("3"));
}

void TestSettingsStore::survives_reopen()
{
    TestEnv env;
    {
        SettingsStore s(env.settings_file());
        s.save_setting(QStringLiteral("lastprofile"), QStringLiteral("/data/my.pfl"));
        // sync before the first store goes out of scope, so that a second store on the same file
        // finds the value.
        s.sync();
    }
    SettingsStore again(env.settings_file());
    QCOMPARE(again.get_setting(QStringLiteral("lastprofile"), QStringLiteral("x")), QStringLiteral("/data/my.pfl"));
}

void TestSettingsStore::write_regvalue_numbers()
{
    TestEnv env;
    SettingsStore s(env.settings_file());
    // write_regvalue trims its text and keeps it as a number when it parses as one: " 42 " reads
    // back as QVariant(42) and "  text  " reads back as "text". A key that was never written reads
    // as a null QString variant.
    s.write_regvalue(QStringLiteral("Software\\Other"), QStringLiteral("n"), QStringLiteral(" 42 "));
    QCOMPARE(s.read_regvalue(QStringLiteral("Software\\Other"), QStringLiteral("n")), QVariant(42));
    s.write_regvalue(QStringLiteral("Software\\Other"), QStringLiteral("t"), QStringLiteral("  text  "));
    QCOMPARE(s.read_regvalue(QStringLiteral("Software\\Other"), QStringLiteral("t")), QVariant(QStringLiteral("text")));
    QCOMPARE(s.read_regvalue(QStringLiteral("Software\\Missing"), QStringLiteral("t")), QVariant(QString()));
}

void TestSettingsStore::ini_lookup_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Both sections hold port, so a lookup must stay inside its own section: com gives 4 and other
    // gives 9.
    const QString ini = QStringLiteral("[com]\r\nport=4\r\nbaud=57600\r\nusbc=1\r\n[other]\r\nport=9\r\n");
    QTest::newRow("port") << ini << "com" << "port" << "4";
    QTest::newRow("baud") << ini << "com" << "baud" << "57600";
    QTest::newRow("other section") << ini << "other" << "port" << "9";
    QTest::newRow("missing key") << ini << "com" << "speed" << "dflt";
    QTest::newRow("missing section") << ini << "nope" << "port" << "dflt";
    QTest::newRow("no file") << QString() << "com" << "port" << "dflt";
    QTest::newRow("LF only, blanks") << QStringLiteral("[com]\n port = 7 \n") << "com" << "port" << "7";
}

void TestSettingsStore::ini_lookup()
{
    QFETCH(QString, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TestEnv env;
    const QString file = env.root() + QStringLiteral("/com246.ini");
    if (!content.isNull())
        QVERIFY(write_text_file(file, content));
    QCOMPARE(read_ini_value(file, section, key, QStringLiteral("dflt")), expected);
}

namespace {

// The last argument of the call whose "(" is at `open` (a top-level comma
// splits; brackets and literals nest), or a null text when the call doesn't end.
QString last_argument(const QString &text, qsizetype open)
{
    // depth counts brackets from the call's own "(", so only a comma at depth 1 moves start. For
    // f(a, g(b, c), "d,)x") the comma in g sits at depth 2, the quote hides ",)", and the last ")"
    // returns "d,)x" with its quotes.
    int depth = 0;
    qsizetype start = open + 1;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (--depth == 0)
                return text.mid(start, i - start).simplified();
        } else if (c == QLatin1Char(',') && depth == 1)
            start = i + 1;
    }
    // Reached only when the brackets never close; the null text then fails the with_x check.
    return QString();
}

} // namespace

// The store hands back a default without its last character, so every
// default the program passes must end in the "x" the store cuts off: a
// literal ending in x or an appended 'x'. Every read in the program's sources
// is one row, so a read added later is checked too.
void TestSettingsStore::program_defaults_carry_the_x_data()
{
    QTest::addColumn<QString>("argument");
    const QString root = QStringLiteral(ZEK_TEST_DATA "/../..");
    const QRegularExpression call(QStringLiteral("\\bget_setting(_sub)?\\s*\\("));
    const QStringList skipped{QStringLiteral("build"), QStringLiteral("tests"), QStringLiteral("platform/settings_store")};
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    int rows = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (rel.startsWith(QLatin1Char('.')) || std::any_of(skipped.begin(), skipped.end(), [&](const QString &s) { return rel.startsWith(s); }))
            continue;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            // capturedEnd points past the "(" that ends the match. The row is named path:line, and
            // the line is one more than the newlines before the bracket.
            const qsizetype open = hit.capturedEnd() - 1;
            const int line = int(text.left(open).count(QLatin1Char('\n'))) + 1;
            QTest::addRow("%s:%d", qPrintable(rel), line) << last_argument(text, open);
            ++rows;
        }
    }
    // With no rows the test would pass on nothing; this null row fails the check instead.
    if (rows == 0)
        QTest::addRow("sources not found") << QString();
}

void TestSettingsStore::program_defaults_carry_the_x()
{
    QFETCH(QString, argument);
    // Matches an argument ending in x" or x"), which covers a plain literal or a QStringLiteral
    // ending in x. It also matches one ending in + QLatin1Char('x'), with the single blank that
    // simplified() leaves.
    static const QRegularExpression with_x(
        QStringLiteral("(x\"\\)?|\\+ QLatin1Char\\('x'\\)|QStringLiteral\\(\"x\"\\))$"));
    QVERIFY2(with_x.match(argument).hasMatch(), qPrintable(argument));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
