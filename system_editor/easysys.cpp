/*
 * Builds the modal change-all dialog: four rows, each a tick box with a value control that stays
 * disabled until the box is ticked. choice() reads the ticks and the raw values into a
 * change_all::Choice. Apply hands that Choice to change_all::apply over the whole system image,
 * writes the returned hold and delay texts back into the boxes, and passes the result to the
 * optional hook. Ok runs Apply and then closes the dialog. show_in_general copies an applied
 * result into named controls of the system parameters window, and run_change_all opens the dialog
 * only while live_open is false.
 */
#include "system_editor/easysys.h"

#include "core/appstate.h"
#include "platform/gradient_band.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

Easysys::Easysys(AppState &state, AppliedHook on_applied, QWidget *parent)
    : QDialog(parent), m_st(state), m_on_applied(std::move(on_applied))
{
    setObjectName(QStringLiteral("easysys"));
    setWindowTitle(QStringLiteral("Change System Settings:"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *frame = widgets::group(QStringLiteral("Frame1"), QStringLiteral("Set Parameters for All Systems:"), this);
    auto *g = new QGridLayout(frame);

    // Numeric boxes start at "2", hold at most 5 characters and accept only digits; the validator
    // also allows an empty text, so an empty value can reach choice().
    auto digits = [frame](const char *name, const QString &accessible, const QString &tip) {
        QLineEdit *t = widgets::edit(QString::fromLatin1(name), frame, 5, accessible);
        t->setText(QStringLiteral("2"));
        t->setToolTip(tip);
        t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), t));
        t->setEnabled(false);
        return t;
    };
    // Index 0 is Off and index 1 is On; choice() treats only index 1 as on.
    auto onoff = [frame](const char *name, const QString &accessible) {
        auto *c = widgets::combo(QString::fromLatin1(name), frame, accessible);
        c->addItems({QStringLiteral("Off"), QStringLiteral("On")});
        c->setCurrentIndex(0);
        c->setEnabled(false);
        return c;
    };

    m_set_delay = widgets::check(QStringLiteral("Check2"), QStringLiteral("Set Channel Delay Time:"), frame);
    m_delay = digits("Text2", m_set_delay->text(), QStringLiteral("0-5 Seconds"));
    m_set_hold = widgets::check(QStringLiteral("Check1"), QStringLiteral("Set System Hold Time:"), frame);
    m_hold = digits("Text1", m_set_hold->text(), QStringLiteral("0-255 Seconds"));
    m_set_dataskip = widgets::check(QStringLiteral("Check3"), QStringLiteral("Set Dataskip:"), frame);
    m_dataskip = onoff("Combo2", m_set_dataskip->text());
    m_set_lockout = widgets::check(QStringLiteral("Check5"), QStringLiteral("Set Lockout:"), frame);
    m_lockout = onoff("Combo3", m_set_lockout->text());

    const std::pair<QCheckBox *, QWidget *> rows[] = {
        {m_set_delay, m_delay}, {m_set_hold, m_hold}, {m_set_dataskip, m_dataskip}, {m_set_lockout, m_lockout}};
    int r = 0;
    // Each pair fills one grid row, so the warning label lands on the row after the last pair.
    for (const auto &[box, control] : rows) {
        g->addWidget(box, r, 0);
        g->addWidget(control, r, 1);
        ++r;
        // Ticking enables the value; clearing the tick leaves it enabled.
        QWidget *value = control;
        connect(box, &QCheckBox::toggled, this, [value](bool on) {
            if (on)
                value->setEnabled(true);
        });
    }

    auto *warning = widgets::label(QStringLiteral("Label1"),
                                   QStringLiteral("Warning: settings in all active systems will be changed!"), frame);
    warning->setWordWrap(true);
    warning->setAutoFillBackground(true);
    QPalette wp = warning->palette();
    wp.setColor(QPalette::Window, Qt::red);
    wp.setColor(QPalette::WindowText, Qt::white);
    warning->setPalette(wp);
    g->addWidget(warning, r, 0, 1, 2);

    QPushButton *apply = widgets::dialog_button(QStringLiteral("Command1"), QStringLiteral("Apply"), this);
    QPushButton *cancel = widgets::dialog_button(QStringLiteral("Command3"), QStringLiteral("Cancel"), this);
    QPushButton *ok = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Ok"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(buttons);

    // As designed, or larger when the captions need it.
    setFixedSize(sizeHint().expandedTo(QSize(3855 / 15, 3705 / 15)));

    connect(apply, &QPushButton::clicked, this, &Easysys::Command1_Click);
    connect(ok, &QPushButton::clicked, this, &Easysys::Command2_Click);
    connect(cancel, &QPushButton::clicked, this, &Easysys::Command3_Click);
}

// Values are taken as typed, even from unticked rows; range checks are left to change_all::apply.
change_all::Choice Easysys::choice() const
{
    change_all::Choice c;
    c.set_hold = m_set_hold->isChecked();
    c.hold_text = m_hold->text();
    c.set_delay = m_set_delay->isChecked();
    c.delay_text = m_delay->text();
    c.set_dataskip = m_set_dataskip->isChecked();
    c.dataskip_on = m_dataskip->currentIndex() == 1;
    c.set_lockout = m_set_lockout->isChecked();
    c.lockout_on = m_lockout->currentIndex() == 1;
    return c;
}

// Every system slot up to max_systems() is changed in m_st.image; the boxes then show the texts
// apply returned, so a typed value that apply adjusts is shown as adjusted.
void Easysys::Command1_Click()
{
    const change_all::Applied a = change_all::apply(m_st.image, m_st.max_systems(), choice());
    m_hold->setText(a.hold_text);
    m_delay->setText(a.delay_text);
    if (m_on_applied)
        m_on_applied(a);
}

// Apply runs before accept(), so the hook sees the result while the dialog is still open, and
// exec() then returns Accepted.
void Easysys::Command2_Click()
{
    Command1_Click();
    accept();
}

void Easysys::Command3_Click() { reject(); }

// The base dialog paints first, so paint_cyan_band draws over the white background.
void Easysys::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    paint_cyan_band(this);
}

// Each field of the result is optional; only present fields touch a control, and a control whose
// name is not found is skipped without error.
void show_in_general(QWidget *form_general, const change_all::Applied &a)
{
    if (!form_general)
        return;
    if (a.hold) {
        if (auto *bar = form_general->findChild<QScrollBar *>(QStringLiteral("HScroll1")))
            bar->setValue(*a.hold);
        // The bar rewrites its box only when its value changes.
        if (auto *box = form_general->findChild<QLineEdit *>(QStringLiteral("Text6")))
            if (box->text() != QString::number(*a.hold))
                box->setText(QString::number(*a.hold));
    }
    // The delay is used as a list index and applied only below the item count, so a delay of 7 is
    // ignored on a list with 6 items.
    if (a.delay)
        if (auto *list = form_general->findChild<QComboBox *>(QStringLiteral("Combo1")))
            if (*a.delay < list->count())
                list->setCurrentIndex(*a.delay);
    if (a.dataskip)
        if (auto *box = form_general->findChild<QCheckBox *>(QStringLiteral("Check2(2)")))
            box->setChecked(*a.dataskip);
    if (a.lockout)
        if (auto *box = form_general->findChild<QCheckBox *>(QStringLiteral("Check2(0)")))
            box->setChecked(*a.lockout);
}

// The dialog lives on the stack: exec() blocks until it closes, and the dialog is destroyed when
// this function returns.
void run_change_all(AppState &state, QWidget *parent, Easysys::AppliedHook on_applied)
{
    if (state.live_open)
        return;
    Easysys dlg(state, std::move(on_applied), parent);
    dlg.exec();
}
