/*
 * Builds the recorder page of the live window and drives a recorder::Recorder from it. The
 * constructor creates the recorder, lays out the controls and wires them up. Every option box and
 * list pushes the whole option set through apply_options, and the start button toggles recording.
 * The recorder's failed, saved and state_changed signals update the page. load_settings and
 * save_settings move the controls to and from the settings store under the same keys, and
 * live_closing stops a pending auto start before telling the recorder the window is closing.
 */
#include "live/recorder_panel.h"

#include "core/appstate.h"
#include "live/live_controls.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>


RecorderPanel::RecorderPanel(AppState &state, std::unique_ptr<audio::CaptureDevice> device, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("recorder_panel"));
    // When the caller gives no device, the system capture device is used; whichever device is
    // chosen is handed to the recorder.
    if (!device)
        device = audio::make_system_capture();
    // Recordings go under rec_dir, and the recorder's log is log/recorderlog.txt inside the work
    // dir.
    m_rec = std::make_unique<recorder::Recorder>(std::move(device), m_st.dirs.rec_dir,
                                                 QDir(m_st.dirs.work_dir).filePath(QStringLiteral("log/recorderlog.txt")));

    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Recording:"), this), 0, 0);
    m_start = widgets::button(QStringLiteral("Command11"), QStringLiteral("Start Recorder"), this);
    g->addWidget(m_start, 0, 1);
    m_state = widgets::label(QStringLiteral("lbl_recording_state"), QString(), this);
    g->addWidget(m_state, 0, 2);
    m_auto = widgets::check(QStringLiteral("Check3"), QStringLiteral("Auto Start Recording"), this);
    g->addWidget(m_auto, 1, 0, 1, 2);

    auto list = [&](const QString &label, const QString &name, const QStringList &items, int row) {
        return live_controls::labelled_list(label, name, items, g, row, 0, this);
    };
    m_rate = list(QStringLiteral("Audio Sample rate:"), QStringLiteral("Combo3"),
                  {QStringLiteral("6000"), QStringLiteral("8000"), QStringLiteral("11025"), QStringLiteral("22050"),
                   QStringLiteral("44100")},
                  2);
    m_delay = list(QStringLiteral("Save Delay (Sec.):"), QStringLiteral("Combo4"),
                   {QStringLiteral("0.2"), QStringLiteral("0.5 (default)"), QStringLiteral("1"), QStringLiteral("2")}, 3);
    m_custom = widgets::check(QStringLiteral("Check5"), QStringLiteral("Use Custom Path:"), this);
    m_path = widgets::label(QStringLiteral("Label12"), QString(), this);
    auto *browse = widgets::button(QStringLiteral("Command9"), QStringLiteral("..."), this);
    browse->setAccessibleName(QStringLiteral("Choose a folder"));
    g->addWidget(m_custom, 4, 0);
    g->addWidget(m_path, 4, 1);
    g->addWidget(browse, 4, 2);
    m_sysgrp = widgets::check(QStringLiteral("Check4"), QStringLiteral("Auto Create Folders per System/Group"), this);
    m_day = widgets::check(QStringLiteral("Check9"), QStringLiteral("Auto Create Folders per Day"), this);
    m_hour = widgets::check(QStringLiteral("Check10"), QStringLiteral("Auto Create Folders per Hour"), this);
    m_channel =
        widgets::check(QStringLiteral("Check11"), QStringLiteral("Auto Create Folders per Frequency/Talkgroup"), this);
    m_short = widgets::check(QStringLiteral("Check12"), QStringLiteral("Use Short Filename"), this);
    // The five folder and name boxes fill rows 5 to 9, each spanning three columns, and the open
    // button takes row 10.
    int row = 5;
    for (QCheckBox *c : {m_sysgrp, m_day, m_hour, m_channel, m_short})
        g->addWidget(c, row++, 0, 1, 3);
    auto *open = widgets::button(QStringLiteral("Command16"), QStringLiteral("Open Audio Folder"), this);
    g->addWidget(open, row, 0);
    m_lengths = widgets::label(QStringLiteral("Label5"), QString(), this);
    g->addWidget(m_lengths, row, 1);

    // Single-shot: ticking Auto Start arms it for one second. When it fires it starts the recorder
    // only if nothing is recording, since Command11_Click would otherwise stop it.
    m_autostart = new QTimer(this);
    m_autostart->setSingleShot(true);
    connect(m_autostart, &QTimer::timeout, this, [this] {
        if (!m_rec->running())
            Command11_Click();
    });
    connect(m_start, &QPushButton::clicked, this, &RecorderPanel::Command11_Click);
    connect(m_auto, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_autostart->start(timing::ms(1000));
    });
    connect(m_hour, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_day->setChecked(true); // the hour folder always sits in a day folder
    });
    // Any option change sends the full set again, not just the value that moved; the Auto Start
    // box is not part of the options.
    for (QCheckBox *c : {m_custom, m_sysgrp, m_day, m_hour, m_channel, m_short})
        connect(c, &QCheckBox::toggled, this, &RecorderPanel::apply_options);
    for (QComboBox *c : {m_rate, m_delay})
        connect(c, &QComboBox::currentIndexChanged, this, &RecorderPanel::apply_options);
    connect(browse, &QPushButton::clicked, this, &RecorderPanel::choose_folder);
    connect(open, &QPushButton::clicked, this, [this] {
        const QString dir = m_rec->root();
        // The folder is created first, so there is something to open even before the first
        // recording.
        QDir().mkpath(dir);
        QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
    });
    connect(m_rec.get(), &recorder::Recorder::failed, this,
            [this](const QString &text) { ui::msgbox(text, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this); });
    connect(m_rec.get(), &recorder::Recorder::saved, this, [this](const QString &path, const QString &folder) {
        // The label shows the lengths in characters of the saved file's path and of its folder,
        // for example "48 / 31".
        m_lengths->setText(QStringLiteral("%1 / %2").arg(path.size()).arg(folder.size()));
    });
    connect(m_rec.get(), &recorder::Recorder::state_changed, this, [this] { m_state->setText(m_rec->state()); });
}

RecorderPanel::~RecorderPanel() = default;

recorder::Options RecorderPanel::options() const
{
    recorder::Options o;
    o.per_system_group = m_sysgrp->isChecked();
    o.per_day = m_day->isChecked();
    o.per_hour = m_hour->isChecked();
    o.per_channel = m_channel->isChecked();
    o.short_names = m_short->isChecked();
    o.use_custom = m_custom->isChecked();
    o.custom_root = m_path->text();
    // The lists' indexes are passed, not their texts: index 2 of the rate list is the 11025 entry.
    o.rate_index = m_rate->currentIndex();
    o.delay_index = m_delay->currentIndex();
    return o;
}

void RecorderPanel::apply_options() { m_rec->set_options(options()); }

void RecorderPanel::choose_folder()
{
    const QString dir = ui::browse_folder(QStringLiteral("Choose a folder:"), m_path->text(), this);
    // A cancelled or empty choice keeps the current path and options.
    if (dir.isEmpty())
        return;
    m_path->setText(dir);
    m_path->setToolTip(dir);
    apply_options();
}

void RecorderPanel::Command11_Click()
{
    // The button toggles. A running recorder is stopped and the caption goes back to Start;
    // otherwise the caption turns to Stop and recording starts.
    if (m_rec->running()) {
        m_rec->stop();
        m_start->setText(QStringLiteral("Start Recorder"));
    } else {
        m_start->setText(QStringLiteral("Stop Recorder"));
        m_rec->start();
    }
    m_start->setAccessibleName(m_start->text());
}

void RecorderPanel::live_closing()
{
    // Stopping the timer first keeps a pending auto start from beginning a recording after the
    // recorder has been told the window is closing.
    m_autostart->stop();
    m_rec->closing();
    m_start->setText(QStringLiteral("Start Recorder"));
}

void RecorderPanel::load_settings()
{
    SettingsStore &s = *m_st.settings;
    auto get = [&](const char *key, const QString &def) {
        return s.get_setting(QString::fromLatin1(key), def + QLatin1Char('x'));
    };
    // A flag is on only when the stored text is exactly "1"; any other text counts as off.
    auto flag = [&](const char *key, const char *def) { return get(key, QString::fromLatin1(def)) == QLatin1String("1"); };
    m_path->setText(get("VC396option8", m_st.dirs.rec_dir));
    m_path->setToolTip(m_path->text());
    m_sysgrp->setChecked(flag("VC396option9", "1"));
    m_custom->setChecked(flag("VC396option10", "0"));
    m_day->setChecked(flag("VC396option14", "0"));
    m_hour->setChecked(flag("VC396option15", "0"));
    m_channel->setChecked(flag("VC396option16", "0"));
    m_short->setChecked(flag("VC396option19", "1"));
    const auto index = live_controls::set_index;
    // set_index falls back to the given index when the stored text is not a number or lies outside
    // the list.
    index(m_delay, get("VC396option17", QStringLiteral("1")), 1);
    index(m_rate, get("audiosamplerate", QStringLiteral("2")), 2);
    // Setting a box emits toggled only when its state changes, so this call makes sure the
    // recorder gets the full loaded options even if nothing moved.
    apply_options();
    // Auto Start is set last, and only for the pro edition. Turning it on here arms the one-second
    // timer, so recording starts shortly after loading.
    m_auto->setChecked(flag("VC396option3", "0") && m_st.edition.is_pro == 1);
}

void RecorderPanel::save_settings()
{
    SettingsStore &s = *m_st.settings;
    auto put = [&](const char *key, const QString &v) { s.save_setting(QString::fromLatin1(key), v); };
    // Flags are stored as "1" or "0" and lists as their index, the forms load_settings reads back.
    auto flag = [](QCheckBox *c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    put("VC396option3", flag(m_auto));
    put("VC396option8", m_path->text());
    put("VC396option9", flag(m_sysgrp));
    put("VC396option10", flag(m_custom));
    put("VC396option14", flag(m_day));
    put("VC396option15", flag(m_hour));
    put("VC396option16", flag(m_channel));
    put("VC396option17", QString::number(m_delay->currentIndex()));
    put("VC396option19", flag(m_short));
    put("audiosamplerate", QString::number(m_rate->currentIndex()));
}
