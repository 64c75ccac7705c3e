/*
 * Builds the modal software setup dialog and the smaller data folder dialog, both editing the
 * shared AppState through a reference. SoftSet's constructor lays out four tabs, fills every box
 * and field from AppState and the settings store, then runs the option exclusions once so the
 * opening ticks already obey them. Each box toggle takes a softopt::Boxes snapshot of all boxes,
 * runs the exclusions and writes the result back, with m_applying stopping the writes from
 * recursing. SoftSet writes AppState only in ok_clicked, while SetupDatadir::browse stores its
 * folder at once.
 */
#include "mainwindow/softset.h"

#include "core/appstate.h"
#include "core/softoptions.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "platform/window_services.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using widgets::button;

QLabel *folder_label(const QString &name, const QString &text)
{
    auto *l = widgets::label(name, text);
    l->setFrameShape(QFrame::Box);
    l->setToolTip(text);
    // 320 pixels is a hard floor; with the Ignored horizontal policy below, the label's width
    // comes from the layout and not from the length of its text.
    l->setMinimumWidth(320);
    // A long path doesn't widen the dialog past the screen; the tip shows it whole.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

// Text and tooltip are updated together so the tooltip keeps showing the full path after a browse.
void show_folder(QLabel *l, const QString &path)
{
    l->setText(path);
    l->setToolTip(path);
}

// Places the widget so its centre lands on the centre of its screen's available area; a widget
// with no screen is left where it is.
void centre(QWidget *w)
{
    if (QScreen *s = w->screen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

} // namespace

SoftSet::SoftSet(AppState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_st(state)
{
    setObjectName(QStringLiteral("softset"));
    setWindowTitle(QStringLiteral("Software Setup:"));
    setAccessibleName(windowTitle());
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The boxes are created before any tab so each tab can pick its own by option index.
    for (int i = 0; i < softopt::kCount; ++i) {
        m_box[i] = widgets::check(QStringLiteral("Check1_%1").arg(i), softopt::caption(i));
        connect(m_box[i], &QCheckBox::toggled, this, &SoftSet::box_clicked);
    }
    // Option 4 stays hidden and disabled, and the loops below skip its setEnabled so the
    // exclusions can never re-enable it; its tick is still read on opening and saved by Ok.
    m_box[4]->setVisible(false);
    m_box[4]->setEnabled(false);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("SSTab1"));

    // Customize Editor: one framed group per column.
    auto *editor = new QWidget;
    auto *cols = new QHBoxLayout(editor);
    // Boxes 0 to 16 go into a column only when softopt::group_of(i) equals that frame's title
    // text, so a box whose group matches none of the three titles is left off this tab.
    for (const QString &group : {QStringLiteral("Frequency/ID Column:"), QStringLiteral("Name Column:"),
                                 QStringLiteral("CTCSS Column:")}) {
        auto *frame = new QGroupBox(group);
        frame->setAccessibleName(group);
        auto *v = new QVBoxLayout(frame);
        for (int i = 0; i <= 16; ++i)
            if (softopt::group_of(i) == group)
                v->addWidget(m_box[i]);
        v->addStretch(1);
        cols->addWidget(frame);
    }
    // The three columns scroll where the screen is too narrow for them.
    QScrollArea *editor_scroll = scrolling(editor);
    // The scroll area asks for the editor's full preferred size, capped at the primary screen's
    // available size less 80 by 240 pixels; e.g. a 900x700 editor on a 1280x720 screen gets
    // 900x480.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        editor_scroll->setMinimumSize(editor->sizeHint().boundedTo(s->availableSize() - QSize(80, 240)));
    m_tabs->addTab(editor_scroll, QStringLiteral("Customize Editor"));

    auto *general = new QWidget;
    auto *g = new QVBoxLayout(general);
    g->addWidget(m_box[17]);
    g->addWidget(m_box[18]);
    m_loadlast = widgets::check(QStringLiteral("Check2"), QStringLiteral("Load Last Used Profile At Start-Up"));
    g->addWidget(m_loadlast);
    auto *groups_row = new QHBoxLayout;
    auto *groups_caption = new QLabel(QStringLiteral("Default number of groups:"));
    m_groups = widgets::combo(QStringLiteral("Combo1"), nullptr, groups_caption->text());
    groups_caption->setBuddy(m_groups);
    // Item n-1 shows the number n, so the group count is the combo index plus one both on opening
    // and in ok_clicked.
    for (int n = 1; n <= 20; ++n)
        m_groups->addItem(QString::number(n));
    groups_row->addWidget(groups_caption);
    groups_row->addWidget(m_groups);
    groups_row->addStretch(1);
    g->addLayout(groups_row);
    g->addWidget(m_box[19]);
    g->addStretch(1);
    m_tabs->addTab(general, QStringLiteral("General"));

    auto *folders_tab = new QWidget;
    auto *f = new QVBoxLayout(folders_tab);
    // The labels start from the folders in AppState, and Ok reads the folders back from the label
    // text.
    m_datadir = folder_label(QStringLiteral("Label_datadir"), m_st.dirs.datadir);
    m_uasddir = folder_label(QStringLiteral("Label_uasddir"), m_st.dirs.uasddir);
    m_datadir->setAccessibleName(QStringLiteral("Default Path For Files:"));
    m_uasddir->setAccessibleName(QStringLiteral("UASD Database Directory:"));
    auto *browse_data = button(QStringLiteral("Command_datadir"), QStringLiteral("..."));
    browse_data->setAccessibleName(QStringLiteral("Default Path For Files: ..."));
    auto *browse_uasd = button(QStringLiteral("Command_uasddir"), QStringLiteral("..."));
    browse_uasd->setAccessibleName(QStringLiteral("UASD Database Directory: ..."));
    f->addWidget(new QLabel(QStringLiteral("Default Path For Files:")));
    auto *r1 = new QHBoxLayout;
    r1->addWidget(m_datadir, 1);
    r1->addWidget(browse_data);
    f->addLayout(r1);
    f->addWidget(new QLabel(QStringLiteral("UASD Database Directory:")));
    auto *r2 = new QHBoxLayout;
    r2->addWidget(m_uasddir, 1);
    r2->addWidget(browse_uasd);
    f->addLayout(r2);
    f->addStretch(1);
    m_tabs->addTab(folders_tab, QStringLiteral("Folders"));
    m_tabs->addTab(new QWidget, QStringLiteral("Virtual Control"));
    m_tabs->setTabVisible(1, true);
    m_tabs->setTabVisible(2, true);
    m_tabs->setTabVisible(3, false);

    auto *cancel = button(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    auto *ok = button(QStringLiteral("Command1"), QStringLiteral("Ok"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_tabs);
    main->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &SoftSet::ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &SoftSet::cancel_clicked);
    connect(browse_data, &QPushButton::clicked, this, &SoftSet::browse_datadir);
    connect(browse_uasd, &QPushButton::clicked, this, &SoftSet::browse_uasddir);

    // Opening: the boxes, then the other values.
    softopt::Boxes b;
    // Only the value 1 counts as ticked; every box starts enabled and apply_exclusions may change
    // both arrays before they reach the boxes.
    for (int i = 0; i < softopt::kCount; ++i) {
        b.ticked[i] = m_st.softoptions[i] == 1;
        b.enabled[i] = true;
    }
    softopt::apply_exclusions(b);
    // Raised while the boxes are set so each toggled signal these setChecked calls emit returns at
    // once from box_clicked instead of re-running the exclusions.
    m_applying = true;
    for (int i = 0; i < softopt::kCount; ++i) {
        m_box[i]->setChecked(b.ticked[i]);
        if (i != 4)
            m_box[i]->setEnabled(b.enabled[i]);
    }
    m_applying = false;
    // A stored count outside 1 to 20 falls back to 10; e.g. 0 or 25 selects index 9, the item
    // showing 10.
    const int groups = m_st.defgroupie >= 1 && m_st.defgroupie <= 20 ? m_st.defgroupie : 10;
    m_groups->setCurrentIndex(groups - 1);
    // Only the exact text "1" ticks the box; any other stored value leaves it unticked.
    m_loadlast->setChecked(m_st.settings->get_setting(QStringLiteral("loadlast"), QStringLiteral("0x"))
                           == QLatin1String("1"));
    // The size is frozen at the laid-out preferred size before centring, so centre works with the
    // final rectangle.
    setFixedSize(sizeHint());
    centre(this);
}

void SoftSet::box_clicked()
{
    // The exclusions below tick and untick boxes themselves.
    if (m_applying)
        return;
    m_applying = true;
    softopt::Boxes b;
    for (int i = 0; i < softopt::kCount; ++i) {
        b.ticked[i] = m_box[i]->isChecked();
        // Unlike the constructor, the current enabled flags are passed in, so apply_exclusions
        // starts from the boxes it disabled on earlier clicks.
        b.enabled[i] = m_box[i]->isEnabled();
    }
    softopt::apply_exclusions(b);
    for (int i = 0; i < softopt::kCount; ++i) {
        m_box[i]->setChecked(b.ticked[i]);
        if (i != 4)
            m_box[i]->setEnabled(b.enabled[i]);
    }
    m_applying = false;
}

// Commits every field: options as 1 or 0, loadlast only to the settings store, datadir to both
// AppState and the store, uasddir and the group count only to AppState.
void SoftSet::ok_clicked()
{
    for (int i = 0; i < softopt::kCount; ++i)
        m_st.softoptions[i] = m_box[i]->isChecked() ? 1 : 0;
    m_st.settings->save_setting(QStringLiteral("loadlast"),
                                m_loadlast->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    m_st.dirs.datadir = m_datadir->text();
    m_st.settings->save_setting(QStringLiteral("datadir"), m_st.dirs.datadir);
    m_st.dirs.uasddir = m_uasddir->text();
    m_st.defgroupie = m_groups->currentIndex() + 1;
    accept();
}

// Nothing is written back, but on_datadir_shown has already been called for any folder browsed
// meanwhile.
void SoftSet::cancel_clicked() { reject(); }

// Opens a folder picker at the shown path; an empty result counts as cancel and changes nothing. A
// chosen folder is only shown and passed to on_datadir_shown if that is set; AppState changes only
// on Ok.
void SoftSet::browse_datadir()
{
    const QString path = ui::browse_folder(QStringLiteral("Choose a folder:"), m_datadir->text(), this);
    if (path.isEmpty())
        return;
    show_folder(m_datadir, path);
    if (on_datadir_shown)
        on_datadir_shown(path);
}

// Like browse_datadir, with no callback.
void SoftSet::browse_uasddir()
{
    const QString path = ui::browse_folder(QStringLiteral("Choose a folder:"), m_uasddir->text(), this);
    if (path.isEmpty())
        return;
    show_folder(m_uasddir, path);
}

// Ok only accepts, because browse has already written any chosen folder into AppState.
SetupDatadir::SetupDatadir(AppState &state, QWidget *parent)
    : QDialog(parent), m_st(state)
{
    setObjectName(QStringLiteral("setup_datadir"));
    setWindowTitle(QStringLiteral("Select Default Path For Scanner Files:"));
    setAccessibleName(windowTitle());
    setModal(true);
    m_label = folder_label(QStringLiteral("Label1"), m_st.dirs.datadir);
    m_label->setAccessibleName(windowTitle());
    auto *browse_button = button(QStringLiteral("Command1"), QStringLiteral("..."));
    auto *ok = button(QStringLiteral("Command2"), QStringLiteral("Ok"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_label, 1);
    row->addWidget(browse_button);
    auto *main = new QVBoxLayout(this);
    main->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    main->addLayout(buttons);
    connect(browse_button, &QPushButton::clicked, this, &SetupDatadir::browse);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(sizeHint());
    centre(this);
}

// Unlike SoftSet, the chosen folder goes straight into AppState.dirs.datadir; it is not saved to
// the settings store here.
void SetupDatadir::browse()
{
    const QString path = ui::browse_folder(QStringLiteral("Choose a folder:"), m_label->text(), this);
    if (path.isEmpty())
        return;
    show_folder(m_label, path);
    m_st.dirs.datadir = path;
    if (on_datadir_shown)
        on_datadir_shown(path);
}
