/*
 * Builds a small fixed-size dialog that turns a state and a frequency into a licence-search
 * address and opens it in the desktop browser. The state list comes from xmlpage::fcc_states() and
 * the address from xmlpage::fcc_search_url(). The last address is kept in a hidden label that
 * address() reads back. The chosen state's index is written to the "fccstate" setting whenever the
 * window closes or finishes, and read back when the next window is built. open_fcclook reuses the
 * window already registered as "fcclook" rather than building another.
 */
#include "webdb_import/fcclook.h"

#include "core/appstate.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"
#include "webdb_client/xml_pages.h"
#include "platform/gradient_band.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FccLook::FccLook(AppState &state, QWidget *parent) : QDialog(parent), m_st(state)
{
    // This object name is the key open_fcclook passes to forms::find_form, so it must match the
    // string there.
    setObjectName(QStringLiteral("fcclook"));
    setWindowTitle(QStringLiteral("FCC lookup"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("FccLook { background: white; }"));

    m_state = widgets::combo(QStringLiteral("Combo1"), this);
    m_state->addItems(xmlpage::fcc_states());
    m_state->setAccessibleName(QStringLiteral("State:"));
    m_freq = widgets::edit(QStringLiteral("Text1"), this, 0, QStringLiteral("Frequency:"));
    m_go = widgets::button(QStringLiteral("Command1"), QStringLiteral("Go"), this);
    m_go->setDefault(true);
    m_address = widgets::label(QStringLiteral("Label2"), QString(), this);
    // The label is never shown; it only stores the last address opened, for address().
    m_address->hide();
    connect(m_go, &QPushButton::clicked, this, &FccLook::go_Click);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 24, 16, 16);
    auto *state_label = new QLabel(QStringLiteral("State:"), this);
    state_label->setBuddy(m_state);
    auto *freq_label = new QLabel(QStringLiteral("Frequency:"), this);
    freq_label->setBuddy(m_freq);
    grid->addWidget(state_label, 0, 0);
    grid->addWidget(m_state, 0, 1);
    grid->addWidget(freq_label, 1, 0);
    grid->addWidget(m_freq, 1, 1);
    grid->addWidget(m_go, 1, 2);
    // The window takes the layout's own size and cannot be resized, in line with the fixed-size
    // window flag above.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The state last used; nothing stored (or nothing usable) gives the first.
    bool ok = false;
    // The fallback "x" does not convert to a number, so an empty store leaves ok false. With 50
    // states, a stored "3" selects index 3, while "75" or "-1" fails the range test and selects
    // index 0.
    const int index = m_st.settings->get_setting(QStringLiteral("fccstate"), QStringLiteral("x")).toInt(&ok);
    m_state->setCurrentIndex(ok && index >= 0 && index < m_state->count() ? index : 0);
    // Registering lets open_fcclook find this window again instead of building a second one.
    forms::register_form(this);
}

QString FccLook::address() const { return m_address->text(); }

void FccLook::go_Click()
{
    // The text is trimmed, so a box holding only spaces counts as empty and Go does nothing.
    const QString freq = m_freq->text().trimmed();
    if (freq.isEmpty())
        return;
    const QUrl url = xmlpage::fcc_search_url(m_state->currentText(), freq);
    // An invalid QUrl means fcc_search_url did not accept the typed text as a frequency, so no
    // browser is opened.
    if (!url.isValid()) {
        ui::msgbox(QStringLiteral("Type the frequency in MHz, such as 154.430."), ui::Buttons::Ok, ui::Icon::None,
                   windowTitle(), this);
        return;
    }
    // The fully percent-encoded address is stored before the browser is asked to open it, so
    // address() holds it even if opening fails.
    m_address->setText(url.toString(QUrl::FullyEncoded));
    shell::open_url(url);
}

void FccLook::store_state()
{
    m_st.settings->save_setting(QStringLiteral("fccstate"), QString::number(m_state->currentIndex()));
}

void FccLook::paintEvent(QPaintEvent *event)
{
    paint_gradient_band(this);
    QDialog::paintEvent(event);
}

void FccLook::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar arrives here and not through done(), so the state is saved on
    // this path too.
    store_state();
    QDialog::closeEvent(event);
}

void FccLook::done(int result)
{
    // Accept, reject and Escape finish the dialog through done(), which is a second path that must
    // save the state.
    store_state();
    QDialog::done(result);
}

FccLook *open_fcclook(AppState &state, QWidget *parent)
{
    // An open window is brought to the front and reused. A new one is built only when none is
    // registered under the object name "fcclook".
    auto *w = qobject_cast<FccLook *>(forms::find_form(QStringLiteral("fcclook")));
    if (!w)
        w = new FccLook(state, parent);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}
