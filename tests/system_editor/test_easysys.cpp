// The change-all dialog on a private image with the system parameters window
// beside it: every slot changes, the shown system's controls follow, and the
// next store of the shown system keeps the new values.
#include "core/appstate.h"
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "system_editor/easysys.h"
#include "system_editor/form_general.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

// init gives each test a fresh environment, state, scripted UI service and general form. cleanup
// clears the service pointer before destroying the service, so nothing calls it after it is gone.
class TestEasysys : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opening_state_and_ticks();
    void apply_every_slot_and_the_shown_system();
    void without_ticks_only_boxes_normalise();
    void cancel_keeps_an_earlier_apply();

private:
    std::unique_ptr<Easysys> open_dialog();

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    std::unique_ptr<ui::ScriptedService> m_ui;
    std::unique_ptr<FormGeneral> m_general;
};

void TestEasysys::init()
{
    m_env = std::make_unique<TestEnv>();
    m_st = m_env->make_state();
    m_ui = std::make_unique<ui::ScriptedService>();
    ui::set_service(m_ui.get());
    // Systems 1 and 2 start with the same fields 3, 4, 5, 7 and 14, so the dialog opens on common
    // values and every later change is visible.
    for (int s : {1, 2}) {
        auto &r = m_st->image.sysdata[s];
        r[1] = s == 1 ? "Shown" : "Other";
        r[10] = "0";
        r[11] = "1";
        r[3] = "0";
        r[4] = "2";
        r[5] = "2";
        r[7] = "0";
        r[14] = "1111111111";
    }
    m_st->cur_syst = 1;
    m_general = std::make_unique<FormGeneral>(*m_st);
    // The general form shows system 1, the current system whose controls the dialog must update.
    m_general->vulmetdata(1);
}

void TestEasysys::cleanup()
{
    ui::set_service(nullptr);
    m_general.reset();
    m_ui.reset();
    m_st.reset();
    m_env.reset();
}

std::unique_ptr<Easysys> TestEasysys::open_dialog()
{
    QWidget *general = m_general.get();
    // The callback hands each applied change to the general form; this is the path by which its
    // controls follow in the apply test.
    return std::make_unique<Easysys>(*m_st, [general](const change_all::Applied &a) { show_in_general(general, a); });
}

void TestEasysys::opening_state_and_ticks()
{
    auto dlg = open_dialog();
    QCOMPARE(dlg->objectName(), QStringLiteral("easysys"));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Change System Settings:"));
    QCOMPARE(dlg->Text1()->text(), QStringLiteral("2"));
    QCOMPARE(dlg->Text2()->text(), QStringLiteral("2"));
    QCOMPARE(dlg->Combo2()->currentText(), QStringLiteral("Off"));
    for (QWidget *w : {static_cast<QWidget *>(dlg->Text1()), static_cast<QWidget *>(dlg->Text2()),
                       static_cast<QWidget *>(dlg->Combo2()), static_cast<QWidget *>(dlg->Combo3())})
        QVERIFY(!w->isEnabled());
    QVERIFY(!dlg->Check1()->isChecked());
    // Ticking enables, clearing leaves enabled; digits only.
    dlg->Check1()->click();
    QVERIFY(dlg->Text1()->isEnabled());
    dlg->Check1()->click();
    QVERIFY(dlg->Text1()->isEnabled());
    // The field already holds "2"; of "1-2a" only the digits 1 and 2 are kept, appended at the
    // end, which gives "212".
    QTest::keyClicks(dlg->Text1(), "1-2a");
    QCOMPARE(dlg->Text1()->text(), QStringLiteral("212"));
}

void TestEasysys::apply_every_slot_and_the_shown_system()
{
    auto dlg = open_dialog();
    dlg->Check1()->setChecked(true);
    dlg->Text1()->setText("300");
    dlg->Check2()->setChecked(true);
    dlg->Text2()->setText("9");
    dlg->Check3()->setChecked(true);
    dlg->Combo2()->setCurrentIndex(1);
    dlg->Check5()->setChecked(true);
    dlg->Combo3()->setCurrentIndex(1);
    dlg->Command2_Click(); // Ok: Apply, then close
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    // Slots 3 and 400 were never filled, yet they take the values too, so the change reaches every
    // slot. Text1's 300 is stored as 255 and Text2's 9 as 5, so both are capped.
    for (int s : {1, 2, 3, 400}) {
        const auto &r = m_st->image.sysdata[s];
        QCOMPARE((QStringList{r[3], r[4], r[5], r[7]}), (QStringList{"1", "255", "5", "1"}));
    }
    // The general form's scroll bar, text and combo now show the new values for system 1 without
    // being reloaded.
    QCOMPARE(m_general->findChild<QScrollBar *>("HScroll1")->value(), 255);
    QCOMPARE(m_general->findChild<QLineEdit *>("Text6")->text(), QStringLiteral("255"));
    QCOMPARE(m_general->findChild<QComboBox *>("Combo1")->currentIndex(), 5);
    QVERIFY(m_general->findChild<QCheckBox *>("Check2(0)")->isChecked());
    QVERIFY(m_general->findChild<QCheckBox *>("Check2(2)")->isChecked());

    // Storing the shown system keeps what the dialog set.
    m_general->bewaar_global(1);
    const auto &r = m_st->image.sysdata[1];
    QCOMPARE((QStringList{r[3], r[4], r[5], r[7]}), (QStringList{"1", "255", "5", "1"}));
    QCOMPARE(m_st->image.sys_modified[2], 1);
}

void TestEasysys::without_ticks_only_boxes_normalise()
{
    const auto before = m_st->image.sysdata;
    auto dlg = open_dialog();
    // With no box ticked, Apply only normalises the fields: the empty Text1 becomes 0 and the
    // out-of-range 9 becomes 5. The whole sysdata stays equal to the copy taken first.
    dlg->Text1()->setText("");
    dlg->Text2()->setText("9");
    // Ticked and cleared again: skipped.
    dlg->Check5()->setChecked(true);
    dlg->Combo3()->setCurrentIndex(1);
    dlg->Check5()->setChecked(false);
    dlg->Command1_Click();
    QCOMPARE(dlg->Text1()->text(), QStringLiteral("0"));
    QCOMPARE(dlg->Text2()->text(), QStringLiteral("5"));
    QVERIFY(m_st->image.sysdata == before);
    QVERIFY(!m_general->findChild<QCheckBox *>("Check2(0)")->isChecked());
}

void TestEasysys::cancel_keeps_an_earlier_apply()
{
    auto dlg = open_dialog();
    dlg->Check5()->setChecked(true);
    dlg->Combo3()->setCurrentIndex(1);
    // The first Apply writes field 3 = 1 into every slot. Cancelling after a further change keeps
    // that write, so Cancel does not undo an earlier Apply.
    dlg->Command1_Click();
    dlg->Combo3()->setCurrentIndex(0);
    dlg->Command3_Click();
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QCOMPARE(m_st->image.sysdata[2][3], QStringLiteral("1"));

    // The opener refuses while the port is held live.
    m_st->live_open = 1;
    run_change_all(*m_st, nullptr, {}); // would block in exec() if it opened
}

QTEST_MAIN(TestEasysys)
#include "test_easysys.moc"
