/*
 * Builds the program's small windows, with the splash and welcome pictures drawn in code by two
 * helpers. The splash is a frameless dialog that closes itself after a delay. The welcome page
 * shows bold headings and bulleted hint lines over a gradient band. A hidden widget schedules a
 * single update check over HTTP and reports it through signals, and a hidden group clipboard form
 * rounds out the set. Every constructor except FormIndex's registers its window with
 * forms::register_form. The update check reads and writes settings through the shared AppState and
 * stops early whenever the program is closing.
 */
#include "mainwindow/small_forms.h"
#include "platform/twips.h"

#include "core/update_check.h"
#include "platform/http.h"

#include "core/appstate.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/widgets.h"
#include "platform/window_services.h"
#include "platform/window_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPixmap splash_picture()
{
    QPixmap pm(360, 160);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(20, 50, 110));
    g.setColorAt(1, QColor(60, 120, 200));
    p.fillRect(pm.rect(), g);
    QFont f = p.font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect().adjusted(0, 30, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("ZEK396Pro"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(pm.rect().adjusted(0, 0, 0, -30), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("Duvuvo BCD396T"));
    return pm;
}

// A 12 by 12 transparent pixmap holding an antialiased blue disc 10 pixels across, one pixel in
// from each side; FormIndex uses it as its bullet.
QPixmap blue_dot()
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::blue);
    p.drawEllipse(QRectF(1, 1, 10, 10));
    return pm;
}
} // namespace

// A frameless, always-on-top splash that deletes itself when closed. Its single-shot close timer
// takes this dialog as context, so it cannot fire after the dialog is gone.
Pastel::Pastel(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_picture(splash_picture())
{
    setObjectName(QStringLiteral("pastel"));
    setAccessibleName(QStringLiteral("ZEK396Pro"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Rounds 10 twips up to whole pixels. With 15 twips per pixel, (10 + 14) / 15 = 1, so the 360
    // by 160 picture gives a 361 by 161 dialog.
    const int margin = (10 + kTwipsPerPixel - 1) / kTwipsPerPixel;
    setFixedSize(m_picture.width() + margin, m_picture.height() + margin);
    auto *version = widgets::label(QStringLiteral("Label1"), QStringLiteral("V3.2.004"), this);
    QFont f = version->font();
    f.setPointSize(12);
    f.setBold(true);
    version->setFont(f);
    // The transparent background lets the label sit over the picture's gradient in the top-left
    // corner.
    version->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    version->move(4, 2);
    if (QScreen *s = screen()) {
        const QRect r = s->availableGeometry();
        // Centres the dialog on the available area of its screen, when it has a screen.
        move(r.center() - rect().center());
    }
    set_opacity(this, 5);
    forms::register_form(this);
    QTimer::singleShot(timing::ms(1000), this, &QWidget::close);
}

void Pastel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // White is painted first so the margin to the right of and below the picture shows white.
    p.fillRect(rect(), Qt::white);
    p.drawPixmap(0, 0, m_picture);
}

// The first two lines of texts() become bold headings. Each later line gets a row with a
// top-aligned blue dot, and the word-wrapped text takes the rest of the width. Labels are named
// Label1, Label2 and so on in text order.
FormIndex::FormIndex(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_index"));
    setWindowTitle(QStringLiteral("Welcome"));
    setAccessibleName(windowTitle());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(40, 40, 40, 40);
    lay->setSpacing(14);
    const QStringList lines = texts();
    const QPixmap dot = blue_dot();
    for (int i = 0; i < lines.size(); ++i) {
        auto *label = widgets::label(QStringLiteral("Label%1").arg(i + 1), lines.at(i));
        label->setWordWrap(true);
        QFont f(QStringLiteral("Verdana"));
        f.setPointSize(12);
        f.setBold(i < 2);
        label->setFont(f);
        label->setAccessibleName(lines.at(i));
        if (i < 2) {
            lay->addWidget(label);
            continue;
        }
        auto *row = new QHBoxLayout;
        auto *bullet = new QLabel;
        bullet->setPixmap(dot);
        bullet->setAlignment(Qt::AlignTop);
        row->addWidget(bullet, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        lay->addLayout(row);
    }
    // The stretch keeps the lines packed at the top of the page.
    lay->addStretch(1);
}

QStringList FormIndex::texts()
{
    return {
        QStringLiteral("Rebanding info:"),
        QStringLiteral("For rebanded systems select the new system type 'Motorola Type 2 CUSTOM'"),
        QStringLiteral("Click System Folder icon to setup System parameters."),
        QStringLiteral("Click Group icon to program frequencies or Trunk id's."),
        QStringLiteral("Systems are stored in individual files. "),
        QStringLiteral("Systems can be combined into 'profiles', when you open a profile all systems stored in that "
                       "profile are automatically loaded."),
        QStringLiteral("Click QuickKey Overview button to see your QuickView configuration. You can use 'drag and drop' "
                       "to move systems or groups into other QuickKeys."),
        QStringLiteral("Use QuickSave to store all your systems."),
        QStringLiteral("In SystemBrowser use right mouse click for the SystemBrowser Menu."),
    };
}

void FormIndex::paintEvent(QPaintEvent *)
{
    // White at 30 % of the height, the red part falling by 127 over the whole
    // height per step up, so the top edge is RGB(217, 255, 255) for any height.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Example: height 500 gives a 150-pixel band, with the gradient running upward from white at y
    // = 150 to the tint at y = 0 and white below. A height of 3 or less gives a zero band and a
    // plain white page.
    const int band = height() * 3 / 10;
    if (band <= 0)
        return;
    QLinearGradient g(0, band, 0, 0);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(217, 255, 255));
    p.fillRect(QRect(0, 0, width(), band), g);
}

// A hidden 1 by 1 widget whose timer is always connected. The check is scheduled for
// timing::ms(15000) only when softoptions[18] is 1 and the program is not closing. The
// firmwarescanner setting, "-x" by default, is kept as a property for the reply handler.
FormInet::FormInet(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("Form_inet"));
    setAccessibleName(QStringLiteral("Update"));
    resize(1, 1);
    hide();
    forms::register_form(this);
    m_check.setSingleShot(true);
    connect(&m_check, &QTimer::timeout, this, &FormInet::firmware_check);
    if (m_st.softoptions[18] != 1 || m_st.program_closing == 1)
        return;
    setProperty("firmwarescanner",
                m_st.settings->get_setting(QStringLiteral("firmwarescanner"), QStringLiteral("-x")));
    m_check.start(timing::ms(15000));
}

// Stops the timer and skips the check while closing or when usbc_model is 1. Otherwise it
// announces the check through notice and notice_clear_start, then requests the version page.
void FormInet::firmware_check()
{
    m_check.stop();
    if (m_st.program_closing == 1 || m_st.edition.usbc_model == 1)
        return;
    emit notice(update::kChecking);
    emit notice_clear_start();
    const QUrl url(update::version_url(*m_st.settings));
    http::get(url, http::kTimeoutMs, this, [this](const http::Reply &r) {
        // Failed replies, and replies that arrive once closing has begun, change nothing.
        if (!r.ok || m_st.program_closing == 1)
            return;
        const update::VersionPage page = update::parse_version_page(r.text);
        // firmwarelatest and newversion are saved only when the page holds them. A notice goes out
        // only when firmware_notice returns non-empty text for the stored scanner value.
        if (page.has_firmware) {
            m_st.settings->save_setting(QStringLiteral("firmwarelatest"), page.firmware);
            const QString text = update::firmware_notice(page.firmware, property("firmwarescanner").toString());
            if (!text.isEmpty())
                emit notice(text);
        }
        if (page.has_newversion)
            m_st.settings->save_setting(QStringLiteral("newversion"), page.newversion);
    });
}

// A hidden, registered widget with no content built here.
FormClip::FormClip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("form_clip"));
    setAccessibleName(QStringLiteral("Group clipboard"));
    hide();
    forms::register_form(this);
}
