/*
 * Starts the whole application offscreen on a test environment's settings file, checks that its
 * main window shows with the expected title, closes it, and then fails if the scripted service's
 * list of shown messages is not empty, printing their texts joined by '|'.
 */
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QApplication>
#include <QTest>

// The whole program starts offscreen with an empty settings store and closes.
class TestProgramSmoke : public QObject
{
    Q_OBJECT
private slots:
    void starts_and_closes()
    {
        TestEnv env;
        ui::ScriptedService boxes;
        {
            // The inner scope destroys the application before the check below, so that check also
            // covers anything shown while the application shuts down.
            Application app(env.settings_file());
            app.start();
            QVERIFY(app.mainform());
            QCOMPARE(app.mainform()->windowTitle(), QStringLiteral("ZEK396Pro software for Duvuvo BCD396T"));
            QVERIFY(app.mainform()->isVisible());
            // Lets queued events run briefly before the close.
            QTest::qWait(20);
            app.mainform()->close();
            QVERIFY(!app.mainform()->isVisible());
        }
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestProgramSmoke)
#include "test_program_smoke.moc"
