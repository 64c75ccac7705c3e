/*
 * Builds the modal About dialog: centred plain-text edition and version lines, a footer and an Ok
 * button. Ok does not close the dialog at once. It starts a timer whose steps raise the window's
 * fade by 5 percent each until the dialog accepts itself.
 */
#include "mainwindow/about_window.h"

#include "core/appstate.h"
#include "core/update_check.h"
#include "platform/timing.h"
#include "platform/widgets.h"
#include "platform/window_services.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The first line joins edition name, scanner name and version; the rest are fixed lines and a web
// address from update.
QStringList AboutWindow::lines(const AppState &st)
{
    const Edition &e = st.edition;
    return {e.edition_name + QStringLiteral(" for ") + e.scanner_fullname() + QStringLiteral(" V") + e.version_text,
            QString(),
            QStringLiteral("Designed by scanning radio users."),
            QString(),
            QStringLiteral("(c) 2004-2009 Vurel"),
            QStringLiteral("Vurel Software"),
            QStringLiteral("The Netherlands"),
            update::maker_web_address()};
}

// CustomizeWindowHint with only the title hint gives a title bar without the system buttons.
AboutWindow::AboutWindow(AppState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));
    setAccessibleName(QStringLiteral("About"));
    setStyleSheet(QStringLiteral("background: white;"));
    auto *layout = new QVBoxLayout(this);
    auto *text = widgets::label(QStringLiteral("Label1"), lines(state).join(QLatin1Char('\n')), this);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    text->setFont(f);
    layout->addWidget(text);
    auto *foot = new QLabel(QStringLiteral("Vurel"), this);
    foot->setAlignment(Qt::AlignCenter);
    layout->addWidget(foot);
    auto *ok = widgets::button(QStringLiteral("Command1"), QStringLiteral("Ok"), this);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // Fixed at the content's preferred size but no smaller than 360 x 220, then centred on the
    // primary screen when there is one.
    setFixedSize(sizeHint().expandedTo(QSize(360, 220)));
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    m_fade.setInterval(timing::ms(100));
    connect(&m_fade, &QTimer::timeout, this, &AboutWindow::fade_step);
    connect(ok, &QPushButton::clicked, this, [this] {
        // A second click while the fade runs is ignored, so the fade is not restarted.
        if (!m_fade.isActive())
            m_fade.start();
    });
}

void AboutWindow::fade_step()
{
    // Twenty ticks: the percent goes 5, 10, ... 100 and only passes 95 on the twentieth, which
    // stops the timer and accepts the dialog.
    m_percent += 5;
    set_opacity(this, m_percent);
    if (m_percent > 95) {
        m_fade.stop();
        accept();
    }
}
