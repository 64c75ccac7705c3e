/*
 * Builds the utility's one fixed-size window and leaves every transfer to an Engine. The
 * constructor creates the widgets and wraps them in a View of callbacks for status text, progress,
 * button enabling, beep and prompts, which the Engine then drives. The buttons and the port list
 * only forward to the Engine's start_backup, start_restore, stop and set_port_nr, so the window
 * keeps no transfer state of its own. LinkLabel turns a left click into a callback for the
 * information labels.
 */
#pragma once
// Mirrex's one window, "kloon": two start buttons, Stop, the status line, the
// progress bar and the port choice. The transfers live in mirrex::Engine.
#include "clone_utility/clone_engine.h"
#include "platform/http.h"
#include "platform/ui_service.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QMainWindow>
#include <QWidget>
#include <functional>
#include <memory>

namespace mirrex {

// A label that opens the product page when clicked.
class LinkLabel : public QLabel
{
public:
    // A null `clicked` gives a label with the hand cursor that does nothing when clicked; the logo
    // is built that way.
    LinkLabel(const QString &text, std::function<void()> clicked, QWidget *parent)
        : QLabel(text, parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The base handler runs first; the callback fires only for the left button and only when one
    // was given.
    void mousePressEvent(QMouseEvent *e) override
    {
        QLabel::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && m_clicked)
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

class Kloon : public QMainWindow
{
public:
    // `device_map`: where "comdevice<n>" names the device of a port number
    // (tests point a number at the simulator); nullptr for the machine's ports.
    explicit Kloon(const SettingsStore *device_map = nullptr, QWidget *parent = nullptr)
        : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    {
        setObjectName(QStringLiteral("kloon"));
        // A white window background, which paintEvent then overdraws with the band.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);

        // Sets both names and returns the widget, so it can be used inline; for the info labels
        // the result is cast back to QLabel.
        auto named = [](QWidget *w, const QString &name, const QString &caption) {
            w->setObjectName(name);
            w->setAccessibleName(caption);
            return w;
        };
        m_backup = new QPushButton(QStringLiteral("Make Backup from Scanner"), this);
        named(m_backup, QStringLiteral("Command1"), m_backup->text());
        m_restore = new QPushButton(QStringLiteral("Restore a Backup file to Scanner"), this);
        named(m_restore, QStringLiteral("Command3"), m_restore->text());
        m_stop = new QPushButton(QStringLiteral("Stop"), this);
        named(m_stop, QStringLiteral("Command2"), m_stop->text());
        m_stop->setStyleSheet(QStringLiteral("background-color: #ffc0c0;"));

        auto *status_caption = new QLabel(QStringLiteral("Status:"), this);
        named(status_caption, QStringLiteral("Label1(0)"), status_caption->text());
        m_status = new QLabel(QStringLiteral("None."), this);
        // No fixed accessible name: a screen reader reads the status itself.
        m_status->setObjectName(QStringLiteral("Label2"));
        m_progress = new QProgressBar(this);
        // The Engine's progress callback clamps to 0..100, matching this range.
        named(m_progress, QStringLiteral("ProgressBar1"), QStringLiteral("Progress"));
        m_progress->setRange(0, 100);
        m_progress->setValue(0);

        auto *port_caption = new QLabel(QStringLiteral("Serial/USB port:"), this);
        named(port_caption, QStringLiteral("Label1(1)"), port_caption->text());
        m_combo = new QComboBox(this);
        named(m_combo, QStringLiteral("Combo1"), port_caption->text());
        // The caption's text is also the combo's accessible name, so both announce the same port
        // choice.
        port_caption->setBuddy(m_combo);

        // Each information label opens the page on a left click; the logo gets no callback.
        const auto page = [] { shell::open_url(QUrl(kProductPage)); };
        auto *logo = new LinkLabel(QStringLiteral("<b><font size=5 color=#1040a0>Vurel</font></b>"), nullptr, this);
        named(logo, QStringLiteral("Picture1"), QStringLiteral("Vurel"));
        // The numbers are the suffixes of the labels' object names (Label3(0), (1), (2), (5)); the
        // list order is also their top-to-bottom order.
        const QList<QPair<int, QString>> infos{{0, kMakerAddress},
                                               {1, QStringLiteral("Visit our website for more Duvuvo software products.")},
                                               {2, kMakerPhone},
                                               {5, kVersion}};
        QList<QLabel *> info_labels;
        for (const auto &[i, text] : infos)
            info_labels << static_cast<QLabel *>(
                named(new LinkLabel(text, page, this), QStringLiteral("Label3(%1)").arg(i), text));

        // Created ticked but hidden, and connected to nothing in this window.
        m_promo = new QCheckBox(this);
        named(m_promo, QStringLiteral("Check3d1"), QStringLiteral("Promotion"));
        m_promo->setChecked(true);
        m_promo->hide();

        // The body lets the window's own band show through.
        auto *body = new QWidget(this);
        setCentralWidget(body);
        auto *grid = new QVBoxLayout(body);
        auto *top = new QHBoxLayout;
        top->addWidget(logo);
        auto *info = new QVBoxLayout;
        for (QLabel *l : info_labels)
            info->addWidget(l);
        top->addLayout(info, 1);
        grid->addLayout(top);
        grid->addWidget(m_backup);
        grid->addWidget(m_restore);
        grid->addWidget(m_stop);
        auto *st = new QHBoxLayout;
        st->addWidget(status_caption);
        st->addWidget(m_status, 1);
        grid->addLayout(st);
        grid->addWidget(m_progress);
        auto *port = new QHBoxLayout;
        port->addWidget(port_caption);
        port->addWidget(m_combo, 1);
        grid->addLayout(port);

        // The callbacks capture `this`; since m_engine is a member, it is destroyed before the
        // base class deletes the child widgets, so the Engine never outlives what it drives.
        View view;
        view.status = [this](const QString &s) { m_status->setText(s); };
        view.progress = [this](int p) { m_progress->setValue(std::clamp(p, 0, 100)); };
        // Stop is never disabled, so a running transfer can always be stopped.
        view.buttons_enabled = [this](bool on) {
            m_backup->setEnabled(on);
            m_restore->setEnabled(on);
        };
        view.beep = [] { QApplication::beep(); };
        view.prompts = &m_prompts;
        m_engine = std::make_unique<Engine>(std::move(view), device_map, kThisModel);

        // Item i is "Com i+1"; the activated handler below maps index i to port number i + 1.
        for (int i = 1; i <= 15; ++i)
            m_combo->addItem(QStringLiteral("Com %1").arg(i));
        m_combo->setCurrentIndex(0);
        setWindowTitle(caption(m_engine->model()));
        // Port 1 matches the first combo item.
        m_engine->set_port_nr(1);

        // activated fires only on a user's choice, not on setCurrentIndex, so the port number
        // changes only when one is picked.
        QObject::connect(m_combo, &QComboBox::activated, this, [this](int i) { m_engine->set_port_nr(i + 1); });
        QObject::connect(m_backup, &QPushButton::clicked, this, [this] { m_engine->start_backup(); });
        QObject::connect(m_restore, &QPushButton::clicked, this, [this] { m_engine->start_restore(); });
        QObject::connect(m_stop, &QPushButton::clicked, this, [this] { m_engine->stop(); });

        adjustSize();
        // The layout's size hint, widened to at least 420 pixels, becomes the fixed size; the
        // window is then centred when a primary screen exists.
        setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
        if (const QScreen *s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }

    Engine &engine() { return *m_engine; }

protected:
    // A pale band across the top, fading to white at 30 % of the height.
    void paintEvent(QPaintEvent *e) override
    {
        QWidget::paintEvent(e);
        QPainter p(this);
        const int h = height();
        // A zero height would divide by zero in the step below.
        if (h <= 0)
            return;
        double red = 255.0;
        for (int y = static_cast<int>(h * 0.3); y >= 0; --y) {
            red -= 127.0 / h;
            p.setPen(QColor(static_cast<int>(red), 255, 255));
            p.drawLine(0, y, width(), y);
        }
    }

    // Closing is never refused and leaves a transfer as it is; this edition
    // shows the product page instead of the promotional window.
    void closeEvent(QCloseEvent *e) override
    {
        // Only a model row with product_page set opens the page; the kThisModel row does.
        if (m_engine->model().product_page)
            shell::open_url(QUrl(kProductPage));
        e->accept();
    }

private:
    // Declared before m_engine, so it is built before and destroyed after the Engine that keeps a
    // pointer to it.
    ui::DialogPrompts m_prompts{this};
    std::unique_ptr<Engine> m_engine;
    // Owned through Qt's parent links, not by these pointers.
    QPushButton *m_backup, *m_restore, *m_stop;
    QLabel *m_status;
    QProgressBar *m_progress;
    QComboBox *m_combo;
    QCheckBox *m_promo;
};

} // namespace mirrex
