// The race car panel of the channel editor against the car records.
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

class TestRacePanel : public QObject
{
    Q_OBJECT
private slots:
    void panel_stores_and_steps_between_cars();
};

void TestRacePanel::panel_stores_and_steps_between_cars()
{
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    st->cur_syst = 1;
    st->image.sysdata[1][1] = QStringLiteral("Speedway");
    st->image.sysdata[1][10] = QStringLiteral("12");
    st->image.sysdata[1][11] = QStringLiteral("3");
    // Cars 1 and 3 in use; car 2 free, so stepping must pass over its tab.
    st->image.groupdata[1][1] = {QStringLiteral("1"), QStringLiteral(" 24 Gordon"), QString(), QStringLiteral("0"),
                                 QStringLiteral("0"), QStringLiteral("1")};
    st->image.groupdata[1][3] = {QStringLiteral("1"), QStringLiteral("  3 Earnhardt"), QString(), QStringLiteral("10"),
                                 QStringLiteral("1"), QStringLiteral("1")};
    FormFreq form(*st);
    form.show();
    form.set_layout(2);
    for (int t = 0; t < FormFreq::kTabCount; ++t)
        form.set_tab_visible(t, t == 0 || t == 2);
    form.showgroup();

    auto *number = form.findChild<QLineEdit *>(QStringLiteral("car_number"));
    auto *driver = form.findChild<QLineEdit *>(QStringLiteral("car_driver"));
    auto *text = form.findChild<QLineEdit *>(QStringLiteral("car_text"));
    auto *lockout = form.findChild<QCheckBox *>(QStringLiteral("car_lockout"));
    auto *qkey = form.findChild<QComboBox *>(QStringLiteral("car_qkey"));
    auto *next = form.findChild<QPushButton *>(QStringLiteral("car_next"));
    QVERIFY(number && driver && text && lockout && qkey && next);
    QVERIFY(form.findChild<QFrame *>(QStringLiteral("car_panel"))->isVisible());
    QCOMPARE(number->text(), QStringLiteral(" 24"));
    QCOMPARE(driver->text(), QStringLiteral("Gordon"));

    // Filling the panel is no edit: Enter stores nothing.
    QTest::keyClick(driver, Qt::Key_Return);
    QCOMPARE(st->image.groupdata[1][1][1], QStringLiteral(" 24 Gordon"));
    QCOMPARE(st->image.sys_modified[1], 0);

    // Typed edits: the refused comma never arrives, number is right-aligned.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("7"));
    driver->selectAll();
    QTest::keyClicks(driver, QStringLiteral("Sm,ith"));
    lockout->click();
    QCOMPARE(form.car_edited(), 1);
    QTest::keyClick(driver, Qt::Key_Return);
    QCOMPARE(st->image.groupdata[1][1][1], QStringLiteral("  7 Smith"));
    QCOMPARE(st->image.groupdata[1][1][4], QStringLiteral("1"));
    QCOMPARE(text->text(), QStringLiteral("  7 Smith"));
    QCOMPARE(form.tabs()->tabText(0), QStringLiteral("  7 Smith"));
    QCOMPARE(st->image.sys_modified[1], 1);

    // An edit left pending is stored by the step; the panel then shows car 3.
    driver->selectAll();
    QTest::keyClicks(driver, QStringLiteral("Jones"));
    next->click();
    QCOMPARE(st->image.groupdata[1][1][1], QStringLiteral("  7 Jones"));
    QCOMPARE(st->cur_group, 2);
    QCOMPARE(text->text(), QStringLiteral("  3 Earnhardt"));
    QCOMPARE(number->text(), QStringLiteral("  3"));
    QCOMPARE(driver->text(), QStringLiteral("Earnhardt"));
    QVERIFY(lockout->isChecked());
    QCOMPARE(qkey->currentText(), QStringLiteral("0"));
    QCOMPARE(form.car_edited(), 0);

    // Next on the last car changes nothing.
    next->click();
    QCOMPARE(st->cur_group, 2);

    // Sort Car# stores the pending edit, then orders by car number.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("50"));
    form.findChild<QPushButton *>(QStringLiteral("car_sort"))->click();
    QCOMPARE(st->image.groupdata[1][1][1], QStringLiteral("  7 Jones"));
    QCOMPARE(st->image.groupdata[1][2][1], QStringLiteral(" 50 Earnhardt"));
    QCOMPARE(st->cur_group, 0);
    QCOMPARE(text->text(), QStringLiteral("  7 Jones"));
}

QTEST_MAIN(TestRacePanel)
#include "test_race_panel.moc"
