// "Read From Scanner" and "Send To Scanner" of the settings window, through the
// window's buttons, against the scanner simulator.
#include "scanner_link/link_rig.h"
#include "settings_editor/form_closecall.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

class TestCloseCallExchange : public QObject
{
    Q_OBJECT
private slots:
    void read_then_send_through_the_buttons();
};

void TestCloseCallExchange::read_then_send_through_the_buttons()
{
    LinkRig rig;
    QVERIFY(rig.start_sim({"CNT,12", "KBP,99"}));
    FormCloseCall w(*rig.st);
    w.findChild<QPushButton *>(QStringLiteral("Command7"))->click();
    QVERIFY2(rig.boxes.shown.isEmpty(), qPrintable(rig.boxes.last_text()));
    QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("concombo"))->currentText(), QStringLiteral("12"));
    QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("Combo7"))->currentText(), QStringLiteral("Off"));

    w.findChild<QComboBox *>(QStringLiteral("concombo"))->setCurrentIndex(4);
    w.findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    QVERIFY2(rig.boxes.shown.isEmpty(), qPrintable(rig.boxes.last_text()));
    QVERIFY(rig.traffic().contains(QStringLiteral("CNT,5")));
    QVERIFY(!w.clc_command().isEmpty()); // the check ran before the write
}

QTEST_MAIN(TestCloseCallExchange)
#include "test_closecall_exchange.moc"
