/*
 * Tests the update notices in two ways. First it checks the pure parsers of the status and version
 * pages against data rows. Then it starts a full Application against a local HttpStub, whose page
 * URLs and the usbc setting are written to the settings file before start. The tests read the
 * message boxes from a ui::ScriptedService and the notice from the main form. Two further tests
 * cover the support link and the About dialog, which must fade out and close when its button is
 * clicked.
 */
#include "core/update_check.h"
#include "mainwindow/about_window.h"
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "mainwindow/small_forms.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "support/http_stub.h"
#include "support/testenv.h"

#include <QTest>

class TestUpdateNotices : public QObject
{
    Q_OBJECT
private slots:
    void status_pages_data();
    void status_pages();
    void version_pages_data();
    void version_pages();
    void check_for_updates_against_server_data();
    void check_for_updates_against_server();
    void firmware_check_sets_notice();
    void ubcd_never_fetches();
    void support_page_opens_on_click();
    void about_fades_and_closes();

private:
    // Writes the stub's status and version URLs and usbc into the settings file before the
    // Application exists, so the app starts already pointed at the stub; usbc defaults to "0", and
    // ubcd_never_fetches passes "1".
    std::unique_ptr<Application> start_app(TestEnv &env, HttpStub &server, const QString &usbc = QStringLiteral("0"));
};

void TestUpdateNotices::status_pages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("message");
    // The running version is "3.2.004 PRO" (see status_pages), so an equal page gives the latest
    // message even when the key sits inside markup, and 3.2.005 gives the new-version message.
    QTest::newRow("latest") << "<p>LATESTVERSIONP=3.2.004</p>" << "You are running the latest release.";
    QTest::newRow("newer") << "LATESTVERSIONP=3.2.005"
                           << "A new version is now available!\rYou can download the latest version from:\rhttp://www.vurel.nl";
    // A page without the key and an empty page both give an empty string, which means no message.
    QTest::newRow("no key") << "nothing here" << "";
    QTest::newRow("empty (failed fetch)") << "" << "";
}

void TestUpdateNotices::status_pages()
{
    QFETCH(QString, page);
    QFETCH(QString, message);
    QCOMPARE(update::status_message(page, QStringLiteral("3.2.004 PRO")), message);
}

void TestUpdateNotices::version_pages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("scanner");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("newversion");
    QTest::addColumn<QString>("notice");
    // The firmware key may be followed by ":" or by "=" (next row), and the expected newversion
    // keeps only 3.2.0 of the page's 3.2.005.
    QTest::newRow("newer firmware") << "BCD396TV: 1.09.03 versionsoft396: 3.2.005" << "-" << "1.09.03" << "3.2.0"
                                    << "Latest BCD396T Firmware = 1.09.03";
    // A scanner string that already holds the page's firmware gives an empty notice.
    QTest::newRow("scanner has it") << "x BCD396TV= 1.09.03" << "Version 1.09.03" << "1.09.03" << "" << "";
    QTest::newRow("no keys") << "plain page" << "-" << "" << "" << "";
    // The expected firmware lacks the page value's last character, and the tags pass into the
    // notice as plain text.
    QTest::newRow("markup stays text") << "BCD396TV= <b>x</b>" << "-" << "<b>x</b" << "" << "Latest BCD396T Firmware = <b>x</b";
}

void TestUpdateNotices::version_pages()
{
    QFETCH(QString, page);
    QFETCH(QString, scanner);
    QFETCH(QString, firmware);
    QFETCH(QString, newversion);
    QFETCH(QString, notice);
    const update::VersionPage v = update::parse_version_page(page);
    QCOMPARE(v.firmware, firmware);
    QCOMPARE(v.newversion, newversion);
    QCOMPARE(update::firmware_notice(v.firmware, scanner), notice);
}

std::unique_ptr<Application> TestUpdateNotices::start_app(TestEnv &env, HttpStub &server, const QString &usbc)
{
    {
        SettingsStore s(env.settings_file());
        s.save_setting(QStringLiteral("url_status"), server.url(QStringLiteral("/status/zek396.html")));
        s.save_setting(QStringLiteral("url_version"), server.url(QStringLiteral("/version.html")));
        s.save_setting(QStringLiteral("usbc"), usbc);
        s.sync();
    }
    auto app = std::make_unique<Application>(env.settings_file());
    app->start();
    // Keep the notice long enough to be read back on a loaded machine.
    MainTimerPeriods p = app->mainform()->timer_periods();
    p.notice_clear = 100000000;
    app->mainform()->set_timer_periods(p);
    return app;
}

void TestUpdateNotices::check_for_updates_against_server_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("latest") << QByteArray("LATESTVERSIONP=3.2.004") << QStringList{"You are running the latest release."};
    QTest::newRow("newer") << QByteArray("LATESTVERSIONP=3.3.000")
                           << QStringList{"A new version is now available!\rYou can download the latest version from:\rhttp://www.vurel.nl"};
    QTest::newRow("missing page") << QByteArray() << QStringList{};
}

void TestUpdateNotices::check_for_updates_against_server()
{
    QFETCH(QByteArray, page);
    QFETCH(QStringList, shown);
    TestEnv env;
    ui::ScriptedService boxes;
    HttpStub server;
    // For the empty row no page is inserted, so the stub still gets the request but has nothing to
    // serve.
    if (!page.isEmpty())
        server.pages.insert(QStringLiteral("/status/zek396.html"), page);
    auto app = start_app(env, server);
    // Drops any boxes from start-up, so only those from the click are compared.
    boxes.clear();
    app->mainform()->check_upd_Click();
    // The request count must reach exactly 1 before the boxes are checked; QTRY polls for up to
    // 20000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 20000);
    if (shown.isEmpty()) {
        // Absence cannot be polled for, so a short wait precedes the check that no box appeared.
        QTest::qWait(50);
        QVERIFY(boxes.shown.isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts(), shown, 20000);
    }
    app->mainform()->close();
}

void TestUpdateNotices::firmware_check_sets_notice()
{
    TestEnv env;
    ui::ScriptedService boxes;
    HttpStub server;
    server.pages.insert(QStringLiteral("/version.html"), "BCD396TV: 1.09.03\nversionsoft396: 3.2.005");
    auto app = start_app(env, server);
    MainForm *mf = app->mainform();
    mf->form_inet()->firmware_check();
    // The checking notice is already set when firmware_check returns, before any reply arrives.
    QCOMPARE(mf->notice_text(), update::kChecking);
    QTRY_COMPARE_WITH_TIMEOUT(mf->notice_text(), QStringLiteral("Latest BCD396T Firmware = 1.09.03"), 20000);
    // The defaults "-x" and "x" differ from the expected values, so these pass only if the check
    // stored both settings.
    QCOMPARE(app->state().settings->get_setting(QStringLiteral("firmwarelatest"), QStringLiteral("-x")), QStringLiteral("1.09.03"));
    QCOMPARE(app->state().settings->get_setting(QStringLiteral("newversion"), QStringLiteral("x")), QStringLiteral("3.2.0"));
    QVERIFY(mf->timer(QStringLiteral("Timer5"))->isActive()); // the notice is cleared later
    mf->close();
}

void TestUpdateNotices::ubcd_never_fetches()
{
    TestEnv env;
    ui::ScriptedService boxes;
    HttpStub server;
    server.pages.insert(QStringLiteral("/version.html"), "BCD396TV: 1.09.03");
    auto app = start_app(env, server, QStringLiteral("1"));
    app->mainform()->form_inet()->firmware_check();
    QTest::qWait(50);
    // With usbc "1" the stub records no request at all, and the notice stays empty.
    QVERIFY(server.requests.isEmpty());
    QCOMPARE(app->mainform()->notice_text(), QString());
    app->mainform()->close();
}

void TestUpdateNotices::support_page_opens_on_click()
{
    TestEnv env;
    ui::ScriptedService boxes;
    HttpStub server;
    QList<QUrl> opened;
    shell::set_opener([&](const QUrl &u) { opened << u; });
    auto app = start_app(env, server);
    // Label1 is looked up inside Picture1; a null result fails at the next line.
    auto *label = app->mainform()->findChild<QWidget *>(QStringLiteral("Picture1"))->findChild<QWidget *>(QStringLiteral("Label1"));
    QVERIFY(label);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), label->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press); // the label blinks, so it may be hidden just now
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://www.duvuvo.com/rn_productsupport_downloads.cfm?product=BCD396T"))});
    shell::set_opener({});
    app->mainform()->close();
}

void TestUpdateNotices::about_fades_and_closes()
{
    TestEnv env;
    auto st = env.make_state();
    AboutWindow about(*st);
    // The first line of the About text carries the program name and version.
    QCOMPARE(AboutWindow::lines(*st).first(), QStringLiteral("ZEK396Pro for Duvuvo BCD396T V3.2.004 PRO"));
    about.show();
    auto *ok = about.findChild<QWidget *>(QStringLiteral("Command1"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    // Hiding follows the fade, so the test polls for up to 20000 ms, then expects a full fade and
    // an Accepted result.
    QTRY_VERIFY_WITH_TIMEOUT(!about.isVisible(), 20000);
    QCOMPARE(about.fade_percent(), 100);
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestUpdateNotices)
#include "test_update_notices.moc"
