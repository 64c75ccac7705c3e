// The database location dialog.
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "webdb_client/soap_client.h"
#include "webdb_client/ui/frm_dbase_loc.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace webdb;

// init hands m_ui to the UI service layer and clears what it recorded, so m_ui.shown counts only
// the messages of the current test; cleanup unsets it again after each slot.
class TestFrmDBaseLoc : public QObject
{
    Q_OBJECT
private slots:
    void init() { ui::set_service(&m_ui); m_ui.clear(); }
    void cleanup() { ui::set_service(nullptr); }
    void opens_on_web_service();
    void local_address_choice_and_refill();
    void typing_filter();
    void save_stores_choice_or_refuses_bad_address();

private:
    struct Dlg
    {
        // A Client with no settings store; the dialog reads and writes only its location field in
        // these tests.
        Client client{nullptr};
        std::unique_ptr<FrmDBaseLoc> d;
        QLineEdit *text = nullptr;
        QPushButton *save = nullptr;
        QRadioButton *opt[2] = {nullptr, nullptr};
        // The location is stored in the client before the dialog is built, since the dialog takes
        // its starting choice and address from the client. The widgets are then looked up by
        // object name, so renaming one in the dialog leaves its pointer null here.
        explicit Dlg(const Location &loc)
        {
            client.location = loc;
            d = std::make_unique<FrmDBaseLoc>(client);
            text = d->findChild<QLineEdit *>("LocalTxt");
            save = d->findChild<QPushButton *>("CmndBtn_0");
            opt[0] = d->findChild<QRadioButton *>("LocationOpt_0");
            opt[1] = d->findChild<QRadioButton *>("LocationOpt_1");
        }
    };
    ui::ScriptedService m_ui;
};

// Index 0 is the web service choice: the endpoint is shown but the field is locked, saving is
// still allowed, and the text is styled black.
void TestFrmDBaseLoc::opens_on_web_service()
{
    Dlg g(Location{0, web_service_endpoint()});
    QCOMPARE(g.d->windowTitle(), QStringLiteral("DataBase Location"));
    QVERIFY(g.opt[0]->isChecked());
    QCOMPARE(g.text->text(), web_service_endpoint());
    QVERIFY(!g.text->isEnabled());
    QVERIFY(g.save->isEnabled());
    QVERIFY(g.text->styleSheet().contains("black"));
}

void TestFrmDBaseLoc::local_address_choice_and_refill()
{
    {
        Dlg g(Location{0, web_service_endpoint()});
        // Picking the second option sets chosen_index to 1, unlocks the field and fills in the
        // local default address in place of the endpoint.
        QTest::mouseClick(g.opt[1], Qt::LeftButton);
        QCOMPARE(g.d->chosen_index(), 1);
        QVERIFY(g.text->isEnabled());
        QCOMPARE(g.text->text(), local_default_address());
        // Deleting the whole address puts the default back at once.
        g.text->clear();
        QCOMPARE(g.text->text(), local_default_address());
    }
    // Opened again after a local address was saved: that address.
    Dlg g(Location{1, "http://10.1.2.3:9000/soap2/"});
    QVERIFY(g.opt[1]->isChecked());
    QCOMPARE(g.text->text(), QStringLiteral("http://10.1.2.3:9000/soap2/"));
    QVERIFY(g.save->isEnabled());
}

void TestFrmDBaseLoc::typing_filter()
{
    // Focus plus moving the cursor to the end makes the typed keys append. Of ":/a.9-" every
    // character but '-' is kept, so the address gains "a.9".
    Dlg g(Location{1, "http://10.1.2.3:9000/soap2/"});
    g.d->show();
    g.text->setFocus();
    g.text->end(false);
    QTest::keyClicks(g.text, ":/a.9-");
    QCOMPARE(g.text->text(), QStringLiteral("http://10.1.2.3:9000/soap2/a.9"));
    // Backspace passes the filter and removes the trailing '9'.
    QTest::keyClick(g.text, Qt::Key_Backspace);
    QCOMPARE(g.text->text(), QStringLiteral("http://10.1.2.3:9000/soap2/a."));
}

void TestFrmDBaseLoc::save_stores_choice_or_refuses_bad_address()
{
    Dlg g(Location{1, "http://10.1.2.3:9000/soap2/"});
    QSignalSpy saved(g.d.get(), &FrmDBaseLoc::location_saved);
    // A bare host is refused: save() returns false, one message goes out through the UI service,
    // and neither the client's location nor location_saved changes.
    g.text->setText("10.1.2.3");
    QVERIFY(!g.d->save());
    QCOMPARE(m_ui.shown.size(), 1);
    QCOMPARE(g.client.location.address, QStringLiteral("http://10.1.2.3:9000/soap2/"));
    QCOMPARE(saved.count(), 0);

    // An address without its closing '/' is accepted and stored with one added, and location_saved
    // fires once.
    g.text->setText("http://10.9.9.9:9000/soap2");
    QTest::mouseClick(g.save, Qt::LeftButton);
    QCOMPARE(g.client.location.index, 1);
    QCOMPARE(g.client.location.address, QStringLiteral("http://10.9.9.9:9000/soap2/"));
    QCOMPARE(saved.count(), 1);

    // Switching back to the first option and saving stores index 0 with the service endpoint, not
    // the local text that was in the field.
    QTest::mouseClick(g.opt[0], Qt::LeftButton);
    QTest::mouseClick(g.save, Qt::LeftButton);
    QCOMPARE(g.client.location.index, 0);
    QCOMPARE(g.client.location.address, web_service_endpoint());
    QCOMPARE(g.d->result(), 0); // saving does not close it
}

QTEST_MAIN(TestFrmDBaseLoc)
#include "test_frm_dbase_loc.moc"
