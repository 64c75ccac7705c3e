#include "platform/widgets.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The control builders: the name code and tests look a control up by, what a
// screen reader says for it, and which buttons Enter presses in a dialog.
enum Captioned { Button, DialogButton, Check, Radio, Group };
enum Input { Edit, Combo, List };

class TestWidgets : public QObject
{
    Q_OBJECT
private slots:
    void captioned_controls_data();
    void captioned_controls();
    void input_controls_data();
    void input_controls();
    void only_dialog_buttons_stay_out_of_enter();
    void label_reads_its_current_text();
};

void TestWidgets::captioned_controls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("button with shortcut") << int(Button) << "&Import From Clipboard" << "Import From Clipboard";
    QTest::newRow("dialog button") << int(DialogButton) << "Cancel" << "Cancel";
    QTest::newRow("check with trailing space") << int(Check) << "Log and Resume " << "Log and Resume";
    QTest::newRow("radio") << int(Radio) << "Set Volume To:" << "Set Volume To:";
    QTest::newRow("group") << int(Group) << "&Options:" << "Options:";
}

// The caption on screen stays as given; the spoken name drops the shortcut mark.
void TestWidgets::captioned_controls()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, spoken);
    QDialog parent;
    const QString name = QStringLiteral("Control1_%1").arg(kind);
    QWidget *w = nullptr;
    QString shown;
    if (kind == Button || kind == DialogButton) {
        QPushButton *b = kind == Button ? widgets::button(name, caption, &parent)
                                        : widgets::dialog_button(name, caption, &parent);
        w = b;
        shown = b->text();
    } else if (kind == Check) {
        QCheckBox *c = widgets::check(name, caption, &parent);
        w = c;
        shown = c->text();
    } else if (kind == Radio) {
        QRadioButton *r = widgets::radio(name, caption, &parent);
        w = r;
        shown = r->text();
    } else {
        QGroupBox *g = widgets::group(name, caption, &parent);
        w = g;
        shown = g->title();
    }
    QCOMPARE(w->parentWidget(), &parent);
    QCOMPARE(parent.findChild<QWidget *>(name), w);
    QCOMPARE(shown, caption);
    QCOMPARE(w->accessibleName(), spoken);
}

void TestWidgets::input_controls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("accessible");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("edit with caption") << int(Edit) << "Frequency:" << "Frequency:";
    QTest::newRow("edit without") << int(Edit) << QString() << "Text1";
    QTest::newRow("combo with caption") << int(Combo) << "Baudrate:" << "Baudrate:";
    QTest::newRow("combo without") << int(Combo) << QString() << "Text1";
    QTest::newRow("list with caption") << int(List) << "Data selected:" << "Data selected:";
    QTest::newRow("list without") << int(List) << QString() << "Text1";
}

// A control the keyboard reaches is never nameless to a screen reader.
void TestWidgets::input_controls()
{
    QFETCH(int, kind);
    QFETCH(QString, accessible);
    QFETCH(QString, spoken);
    QWidget parent;
    const QString name = QStringLiteral("Text1");
    QWidget *w = nullptr;
    if (kind == Edit) {
        QLineEdit *e = widgets::edit(name, &parent, 3, accessible);
        QCOMPARE(e->maxLength(), 3);
        w = e;
    } else if (kind == Combo) {
        w = widgets::combo(name, &parent, accessible);
    } else {
        w = widgets::list(name, &parent, accessible);
    }
    QCOMPARE(w->parentWidget(), &parent);
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->accessibleName(), spoken);
    QVERIFY(w->focusPolicy() & Qt::TabFocus);
}

// A plain button in a dialog takes Enter like any Qt button there; a dialog
// button never does, so Enter in a text box of the dialog stays with the box.
void TestWidgets::only_dialog_buttons_stay_out_of_enter()
{
    QDialog d;
    QPushButton *plain = widgets::button(QStringLiteral("Command1"), QStringLiteral("Ok"), &d);
    QPushButton *dialog = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Add"), &d);
    QPushButton *reference = new QPushButton(QStringLiteral("Ok"), &d);
    QCOMPARE(plain->autoDefault(), reference->autoDefault());
    QVERIFY(plain->autoDefault());
    QVERIFY(!dialog->autoDefault());
}

// A label shows values that change (counters, states); a screen reader reads
// what it shows now unless the label was given a fixed name.
void TestWidgets::label_reads_its_current_text()
{
    QWidget parent;
    QLabel *status = widgets::label(QStringLiteral("Label2"), QStringLiteral("0"), &parent);
    QLabel *counted = widgets::label(QStringLiteral("Label3"), QStringLiteral("0"), &parent,
                                     QStringLiteral("Tag characters"));
    QCOMPARE(status->objectName(), QStringLiteral("Label2"));
    status->setText(QStringLiteral("12"));
    counted->setText(QStringLiteral("12"));
    QAccessibleInterface *live = QAccessible::queryAccessibleInterface(status);
    QAccessibleInterface *fixed = QAccessible::queryAccessibleInterface(counted);
    QVERIFY(live && fixed);
    QCOMPARE(live->text(QAccessible::Name), QStringLiteral("12"));
    QCOMPARE(fixed->text(QAccessible::Name), QStringLiteral("Tag characters"));
}

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
