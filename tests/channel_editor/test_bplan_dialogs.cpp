/*
 * Tests BplanDialog (software bandplan rules) and Motplan (Motorola custom plan) on a fresh
 * TestEnv state each time. The tests cover loading stored values into the widgets, the character
 * filters on the text fields, presets, and Apply or Ok writing back. They also check that Cancel
 * leaves the state and the bandplan file untouched. Widgets are reached through the dialogs'
 * accessors, and buttons and labels by exact caption through two small helpers.
 */
#include "channel_editor/bplan_dialog.h"
#include "channel_editor/motplan.h"
#include "core/appstate.h"
#include "platform/textfile.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Returns the first push button whose text matches exactly, or nullptr when none does.
QPushButton *button(QWidget *w, const QString &caption)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Exact text match only; a label holding more text than asked for does not count.
bool has_label(QWidget *w, const QString &text)
{
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->text() == text)
            return true;
    return false;
}

} // namespace

class TestBplanDialogs : public QObject
{
    Q_OBJECT
private slots:
    void bplan_loads_and_filters_keys();
    void bplan_apply_writes_file();
    void bplan_cancel_keeps_everything();
    void motplan_loads_by_value();
    void motplan_presets_and_ok();
    void motplan_cancel();
};

void TestBplanDialogs::bplan_loads_and_filters_keys()
{
    TestEnv env;
    auto st = env.make_state();
    // A rule's fields are tick, from, to, mode and step; the stored "2" and "5" show below as
    // "Nfm" and "12.5".
    st->soft_bandplan.rules[1] = {"1", "150.0000", "160.0000", "2", "5"};
    BplanDialog d(*st);
    QCOMPARE(d.objectName(), QStringLiteral("bplan"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Software Bandplan:"));
    QVERIFY(d.findChild<QWidget *>(QStringLiteral("Frame2")));
    QVERIFY(has_label(&d, QStringLiteral("25.0-27.995")));
    QCOMPARE(d.rule_box(9)->text(), QStringLiteral("Rule 10"));
    QVERIFY(!d.rule_box(0)->isChecked());
    QVERIFY(d.rule_box(1)->isChecked());
    QCOMPARE(d.from_text(1)->text(), QStringLiteral("150.0000"));
    QCOMPARE(d.mode_list(1)->currentText(), QStringLiteral("Nfm"));
    QCOMPARE(d.step_list(1)->currentText(), QStringLiteral("12.5"));
    QVERIFY(d.step_list(1)->isHidden());
    QCOMPARE(d.mode_list(0)->currentText(), QStringLiteral("Auto"));

    // Letters, the comma and the space are dropped as typed, so "1a5, 8.5" leaves "158.5".
    QTest::keyClicks(d.from_text(0), QStringLiteral("1a5, 8.5"));
    QCOMPARE(d.from_text(0)->text(), QStringLiteral("158.5"));
}

void TestBplanDialogs::bplan_apply_writes_file()
{
    TestEnv env;
    auto st = env.make_state();
    BplanDialog d(*st);
    d.rule_box(0)->setChecked(true);
    // From above to: Apply swaps them and writes both with four decimals, giving from 118.0000 and
    // to 136.9750.
    d.from_text(0)->setText(QStringLiteral("136.975"));
    d.to_text(0)->setText(QStringLiteral("118"));
    d.mode_list(0)->setCurrentIndex(3);
    d.rule_box(1)->setChecked(true); // Auto mode and step: unticked by Apply
    d.from_text(1)->setText(QStringLiteral("150"));
    d.to_text(1)->setText(QStringLiteral("160"));
    button(&d, QStringLiteral("Apply"))->click();
    QCOMPARE(d.from_text(0)->text(), QStringLiteral("118.0000"));
    QVERIFY(!d.rule_box(1)->isChecked());
    QCOMPARE(st->soft_bandplan.rules[0], (SoftBandplan::Rule{"1", "118.0000", "136.9750", "3", "0"}));
    // The file holds one comma-joined line per rule, ten in all. A rule never filled in writes as
    // "0,,,0,0", and the unticked rule 1 keeps its frequencies.
    const QStringList lines = read_text_lines(bplan_path(*st));
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[0], QStringLiteral("1,118.0000,136.9750,3,0"));
    QCOMPARE(lines[1], QStringLiteral("0,150.0000,160.0000,0,0"));
    QCOMPARE(lines[9], QStringLiteral("0,,,0,0"));

    // With the dialog shown, Ok leaves the result Accepted.
    d.show();
    button(&d, QStringLiteral("Ok"))->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TestBplanDialogs::bplan_cancel_keeps_everything()
{
    TestEnv env;
    auto st = env.make_state();
    BplanDialog d(*st);
    d.rule_box(0)->setChecked(true);
    d.from_text(0)->setText(QStringLiteral("150"));
    d.to_text(0)->setText(QStringLiteral("160"));
    d.mode_list(0)->setCurrentIndex(1);
    button(&d, QStringLiteral("Cancel"))->click();
    QCOMPARE(st->soft_bandplan.rules[0], SoftBandplan::Rule{});
    // Cancel leaves the rule at its default and writes no bandplan file at all.
    QVERIFY(!QFile::exists(bplan_path(*st)));
}

void TestBplanDialogs::motplan_loads_by_value()
{
    TestEnv env;
    auto st = env.make_state();
    st->cur_syst = 3;
    // Each plan row takes four record fields (lower, upper, step, offset) from index 1, so row r
    // starts at 4r + 1. Here row 0 uses 1, 3 and 4, and index 7 is row 1's step.
    auto &rec = st->image.bandplan[3];
    rec[1] = QStringLiteral("851.0125");
    rec[3] = QStringLiteral("12.5");
    rec[4] = QStringLiteral("440");
    rec[7] = QStringLiteral("99");
    Motplan d(*st);
    QCOMPARE(d.objectName(), QStringLiteral("motplan"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Motorola Custom Plan:"));
    QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(has_label(&d, QStringLiteral("Offset range:  - 1024 to 1024.")));
    QCOMPARE(d.lower_text(0)->text(), QStringLiteral("851.0125"));
    // The stored step "12.5" is matched by value to the list entry "12.50". Row 1's "99" matches
    // no entry, so nothing is selected.
    QCOMPARE(d.step_list(0)->currentText(), QStringLiteral("12.50"));
    QCOMPARE(d.step_list(1)->currentIndex(), -1);
    QCOMPARE(d.offset_text(0)->text(), QStringLiteral("440"));

    d.offset_text(1)->clear();
    // The offset field keeps the minus sign but drops the point, so "-7.5" becomes "-75". The
    // upper field drops letters, so "86x6.5" becomes "866.5".
    QTest::keyClicks(d.offset_text(1), QStringLiteral("-7.5"));
    QCOMPARE(d.offset_text(1)->text(), QStringLiteral("-75"));
    d.upper_text(1)->clear();
    QTest::keyClicks(d.upper_text(1), QStringLiteral("86x6.5"));
    QCOMPARE(d.upper_text(1)->text(), QStringLiteral("866.5"));
}

void TestBplanDialogs::motplan_presets_and_ok()
{
    TestEnv env;
    auto st = env.make_state();
    st->cur_syst = 2;
    Motplan d(*st);
    // Splinter 800 fills row 5's lower edge. Standard 800 then clears it, sets row 5's step to
    // 25.0 and gives row 1 an offset of 720.
    button(&d, QStringLiteral("Splinter 800"))->click();
    QCOMPARE(d.lower_text(5)->text(), QStringLiteral("868.9750"));
    button(&d, QStringLiteral("Standard 800"))->click();
    QCOMPARE(d.lower_text(5)->text(), QString());
    QCOMPARE(d.step_list(5)->currentText(), QStringLiteral("25.0"));
    QCOMPARE(d.offset_text(1)->text(), QStringLiteral("720"));
    // 5000 is outside the ±1024 offset range; on Ok it is stored as 1024 in record field 4.
    d.offset_text(0)->setText(QStringLiteral("5000"));

    d.show();
    button(&d, QStringLiteral("Ok"))->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const auto &rec = st->image.bandplan[2];
    QCOMPARE(rec[1], QStringLiteral("851.0125"));
    QCOMPARE(rec[4], QStringLiteral("1024"));
    // Row 1 starts at field 5, so field 6 is its upper edge and field 7 its step. Row 5 starts at
    // field 21, whose lower edge is now empty.
    QCOMPARE(rec[6], QStringLiteral("866.9750"));
    QCOMPARE(rec[7], QStringLiteral("25.0"));
    QCOMPARE(rec[21], QString());
    QCOMPARE(rec[23], QStringLiteral("25.0"));
    // Ok writes the bandplan record but leaves sys_modified for the system at 0.
    QCOMPARE(st->image.sys_modified[2], 0);
}

void TestBplanDialogs::motplan_cancel()
{
    TestEnv env;
    auto st = env.make_state();
    st->cur_syst = 2;
    const Image::BandRecord before = st->image.bandplan[2];
    Motplan d(*st);
    // The Rebanded preset does change the screen (row 0's offset becomes 440), yet Cancel leaves
    // the record equal to its copy from before.
    button(&d, QStringLiteral("Rebanded"))->click();
    QCOMPARE(d.offset_text(0)->text(), QStringLiteral("440"));
    button(&d, QStringLiteral("Cancel"))->click();
    QCOMPARE(st->image.bandplan[2], before);
}

QTEST_MAIN(TestBplanDialogs)
#include "test_bplan_dialogs.moc"
