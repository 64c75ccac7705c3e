/*
 * Exercises the close-call settings window offscreen, one fresh settings environment and
 * application state per test. init installs a scripted UI service and a URL opener that records
 * into m_opened, and cleanup removes them again, destroying the form first. Tests find controls by
 * object name through child() and drive them with clicks, typed keys and synthetic focus-out
 * events. They then compare control texts, visibility and the form's model.
 */
#include "core/appstate.h"
#include "core/settings_file.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "settings_editor/form_closecall.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// The scanner settings window, offscreen, on a private settings store.
class TestFormCloseCall : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loads_with_its_defaults();
    void check_button_repairs_fields_and_composes_clc();
    void typing_filters_and_clamps();
    void save_and_open_through_the_file_dialog();
    void firmware_notice();
    void usbc_captions_and_select_all();

private:
    // Searches the whole widget tree under the form by object name; qFatal ends the run at once,
    // so a renamed control stops the suite instead of reaching a null dereference.
    template <typename T> T *child(const QString &name)
    {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // Built only after init, so anything a test sets on m_st beforehand is seen by the
    // constructor; showing it makes isHidden checks and the checks done on showing apply.
    void make_form()
    {
        m_form.reset(new FormCloseCall(*m_st));
        m_form->show();
    }
    // Delivers the focus-out directly to the widget, which is what triggers the clamping of a left
    // field, without moving real keyboard focus.
    void leave(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w, &out);
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    std::unique_ptr<FormCloseCall> m_form;
    // Lives across all tests of the object, so init clears its recorded messages and queued
    // file-dialog answers each time; a dialog with no queued answer acts as cancelled.
    ui::ScriptedService m_ui;
    QList<QUrl> m_opened;
};

void TestFormCloseCall::init()
{
    m_env = std::make_unique<TestEnv>();
    m_st = m_env->make_state();
    // Installed before any form exists because the form reports and asks for files through this
    // service.
    ui::set_service(&m_ui);
    m_ui.clear();
    m_ui.file_answers.clear();
    m_opened.clear();
    // The lambda captures this; cleanup replaces it with an empty function so no later call
    // reaches a destroyed test.
    shell::set_opener([this](const QUrl &u) { m_opened << u; });
}

void TestFormCloseCall::cleanup()
{
    // The form goes first while the service and state it refers to still exist; the state goes
    // before the environment that made it.
    m_form.reset();
    ui::set_service(nullptr);
    shell::set_opener({});
    m_st.reset();
    m_env.reset();
}

void TestFormCloseCall::loads_with_its_defaults()
{
    make_form();
    QCOMPARE(m_form->objectName(), QStringLiteral("form_closecall"));
    QVERIFY(m_form->model() == ScannerSettings());
    auto *tabs = child<QTabWidget>("SSTab1");
    // Ten tabs exist but two stay hidden; the list fixes which eight show and their order.
    QCOMPARE(tabs->count(), 10);
    QStringList shown;
    for (int t = 0; t < tabs->count(); ++t)
        if (tabs->isTabVisible(t))
            shown << tabs->tabText(t);
    QCOMPARE(shown, (QStringList{"Close Call", "Custom Search", "Weather/Fips", "General Settings",
                                 "Search/CloseCall Settings", "Tone Out", "Broadcast Screen", "Service Search Settngs"}));
    QCOMPARE(child<QComboBox>("ccmode")->currentText(), QStringLiteral("CC Do Not Disturb"));
    QCOMPARE(child<QComboBox>("Combo16(0)")->currentText(), QStringLiteral("400"));
    QCOMPARE(child<QComboBox>("Combo16(3)")->currentText(), QStringLiteral("6"));
    QCOMPARE(child<QComboBox>("concombo")->currentText(), QStringLiteral("8"));
    // No selection at load; reading an empty file later gives this box "5".
    QCOMPARE(child<QComboBox>("Combo15")->currentIndex(), -1);
    QVERIFY(child<QCheckBox>("Check5")->isHidden());
    QVERIFY(child<QPushButton>("Command8")->isHidden());
    QVERIFY(child<QLabel>("Label14")->isHidden());
    // Stays empty until the check button composes it.
    QVERIFY(m_form->clc_command().isEmpty());
}

void TestFormCloseCall::check_button_repairs_fields_and_composes_clc()
{
    make_form();
    child<QComboBox>("Combo15")->setCurrentIndex(7);
    child<QComboBox>("Combo12")->setCurrentIndex(0);
    child<QComboBox>("Combo13")->setCurrentIndex(0);
    child<QPushButton>("Command1")->click();       // "All On"
    child<QCheckBox>("Check3(6)")->setChecked(false); // VHF High 2, sixth in the mask
    child<QLineEdit>("Text1(2)")->setText(QStringLiteral("460"));
    child<QLineEdit>("Text2(2)")->setText(QStringLiteral("150"));
    child<QLineEdit>("Text3(2)")->setText(QStringLiteral("Fire, \"Main\""));
    child<QLineEdit>("holt(2)")->setText(QString());
    child<QLineEdit>("samel3(4)")->setText(QStringLiteral("1"));
    child<QLineEdit>("Text10(0)")->setText(QStringLiteral("750"));

    // click() fires the button even though it is never shown.
    child<QPushButton>("Command4")->click();       // the hidden "check"
    QCOMPARE(m_form->clc_command(), QStringLiteral("CLC,2,0,A,0,0,INF,1111011"));
    // Limits entered the wrong way round are swapped and written with four decimals: 460 and 150
    // become 150.0000 and 460.0000.
    QCOMPARE(child<QLineEdit>("Text1(2)")->text(), QStringLiteral("150.0000"));
    QCOMPARE(child<QLineEdit>("Text2(2)")->text(), QStringLiteral("460.0000"));
    // The comma becomes a semicolon and the quotes are dropped: Fire, "Main" gives Fire; Main.
    QCOMPARE(child<QLineEdit>("Text3(2)")->text(), QStringLiteral("Fire; Main"));
    QCOMPARE(child<QLineEdit>("holt(2)")->text(), QStringLiteral("0"));
    // One digit is zero-padded to six, while an untouched neighbour shows six dashes.
    QCOMPARE(child<QLineEdit>("samel3(4)")->text(), QStringLiteral("000001"));
    QCOMPARE(child<QLineEdit>("samel3(5)")->text(), QStringLiteral("------"));
    QCOMPARE(child<QLineEdit>("opentext(0)")->text(), QStringLiteral("_"));
    QCOMPARE(child<QLineEdit>("Text10(0)")->text(), QStringLiteral("0750.0"));
    // Every repair above happens silently.
    QVERIFY(m_ui.shown.isEmpty()); // the check tells nothing
}

void TestFormCloseCall::typing_filters_and_clamps()
{
    make_form();
    auto *hold = child<QLineEdit>("holt(1)");
    hold->clear();
    // Typed keys pass the filter, so the x is dropped and 1x2 leaves 12.
    QTest::keyClicks(hold, QStringLiteral("1x2"));
    QCOMPARE(hold->text(), QStringLiteral("12"));
    // setText skips the key filter; the clamp on leaving turns 300 into 255.
    hold->setText(QStringLiteral("300"));
    leave(hold);
    QCOMPARE(hold->text(), QStringLiteral("255"));
    auto *thr = child<QLineEdit>("athres(1)");
    thr->setText(QStringLiteral("21"));
    leave(thr);
    QCOMPARE(thr->text(), QStringLiteral("8"));
    auto *ss = child<QLineEdit>("ssholt(4)");
    ss->setText(QStringLiteral("1x2"));             // pasted: no filter, the clamp repairs it
    leave(ss);
    QCOMPARE(ss->text(), QStringLiteral("12"));
    auto *tag = child<QLineEdit>("Text3(1)");
    // Commas and double quotes are refused as typed, so a,b"c leaves abc.
    QTest::keyClicks(tag, QStringLiteral("a,b\"c"));
    QCOMPARE(tag->text(), QStringLiteral("abc"));
    auto *freq = child<QLineEdit>("Text9(0)");
    // Only digits and the dot get through: 16a2/.5 leaves 162.5.
    QTest::keyClicks(freq, QStringLiteral("16a2/.5"));
    QCOMPARE(freq->text(), QStringLiteral("162.5"));

    // "Default" puts the scanner's threshold into the search APCO box.
    auto *apco = child<QComboBox>("Combo14");
    apco->setCurrentIndex(2);
    // Qt emits activated only for user choices, so after setCurrentIndex the test emits it by
    // hand.
    emit apco->activated(2);
    QCOMPARE(child<QLineEdit>("Text14")->text(), QStringLiteral("8"));
}

void TestFormCloseCall::save_and_open_through_the_file_dialog()
{
    make_form();
    child<QLineEdit>("Text3(1)")->setText(QStringLiteral("Air"));
    child<QComboBox>("pricombo")->setCurrentIndex(2);
    child<QCheckBox>("Check13(9)")->setChecked(true);
    const QString path = m_env->root() + QStringLiteral("/mine");
    // The answer has no extension; saving adds .cgf, as the exists check shows.
    m_ui.file_answers << path;
    child<QPushButton>("Command9")->click();
    QVERIFY(m_ui.shown.isEmpty());
    QCOMPARE(m_ui.file_requests.last().filter, QStringLiteral("ZEK config files|*.cgf"));
    const ScannerSettings saved = m_form->model();
    QVERIFY(QFile::exists(path + QStringLiteral(".cgf")));

    // A cancelled open changes nothing.
    child<QLineEdit>("Text3(1)")->setText(QStringLiteral("changed"));
    // No answer is queued, so the open is cancelled and the edited text stays.
    child<QPushButton>("Command2")->click();
    QCOMPARE(child<QLineEdit>("Text3(1)")->text(), QStringLiteral("changed"));

    m_ui.file_answers << path + QStringLiteral(".cgf");
    // Reopening the saved file restores the whole model and records the file as the current
    // config.
    child<QPushButton>("Command2")->click();
    QVERIFY(m_form->model() == saved);
    QCOMPARE(m_form->config_file(), path + QStringLiteral(".cgf"));

    // An empty file sets the read defaults, which differ from the load defaults.
    const QString empty = m_env->root() + QStringLiteral("/empty.cgf");
    // A section header and no keys, so every value falls back to its read default.
    QVERIFY(write_text_lines(empty, {QStringLiteral("[test]")}));
    m_ui.file_answers << empty;
    child<QPushButton>("Command2")->click();
    QCOMPARE(child<QComboBox>("Combo16(0)")->currentText(), QStringLiteral("0"));
    QCOMPARE(child<QComboBox>("Combo15")->currentText(), QStringLiteral("5"));
    QVERIFY(!child<QCheckBox>("Check15(4)")->isChecked());
    QVERIFY(m_ui.shown.isEmpty());
}

void TestFormCloseCall::firmware_notice()
{
    make_form();
    QVERIFY(child<QLabel>("Label14")->isHidden());
    // The form only looks for the latest firmware when shown, hence the hide and show.
    m_st->settings->save_setting(QStringLiteral("firmwarelatest"), QStringLiteral("1.09.00"));
    m_form->hide();
    m_form->show();                                  // every showing looks again
    QVERIFY(!child<QLabel>("Label14")->isHidden());
    QVERIFY(!child<QLabel>("Label2(10)")->isHidden());
    QCOMPARE(child<QLabel>("Label14")->text(), QStringLiteral("1.09.00"));

    ScannerSettings m = m_form->model();
    // Label5 holds the scanner's firmware; 1.08.00 keeps the notice, a Label5 equal to the latest
    // 1.09.00 hides it.
    m.Label5 = QStringLiteral("1.08.00");
    m_form->set_model(m);
    QVERIFY(!child<QLabel>("Label14")->isHidden());
    m.Label5 = QStringLiteral("1.09.00");
    m_form->set_model(m);
    QVERIFY(child<QLabel>("Label14")->isHidden());

    // The click goes out through the recorded opener, once.
    QTest::mouseClick(child<QLabel>("Label2(2)"), Qt::LeftButton); // "BackLight:"
    QCOMPARE(m_opened.size(), 1);
}

void TestFormCloseCall::usbc_captions_and_select_all()
{
    // Set before the form is built, so the captions come from construction.
    m_st->edition.usbc_model = 1;
    make_form();
    QStringList captions;
    // Collects object names in the order of these accessible names, not in widget order.
    for (const QString &name : {QStringLiteral("Delay Police"), QStringLiteral("Delay UHF CB Radio"),
                                QStringLiteral("Delay Marine:")})
        for (QComboBox *c : m_form->findChildren<QComboBox *>())
            if (c->accessibleName() == name)
                captions << c->objectName();
    QCOMPARE(captions, (QStringList{"ssdelay(0)", "ssdelay(11)", "ssdelay(3)"}));
    const QList<QLabel *> labels = m_form->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) { return l->text() == QLatin1String("UHF CB Radio"); }));

    // Selects the first six of the sixteen boxes and leaves the other ten clear.
    child<QPushButton>("Command11")->click();
    for (int k = 0; k < 16; ++k)
        QCOMPARE(child<QCheckBox>(QStringLiteral("Check13(%1)").arg(k))->isChecked(), k < 6);
}

QTEST_MAIN(TestFormCloseCall)
#include "test_form_closecall.moc"
