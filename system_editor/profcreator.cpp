/*
 * A modal dialog for putting together a list of system file names into a profile. A drive combo
 * and a folder list pick the folder, a two-column tree shows that folder's files as returned by
 * profcreator::mem_files, and a ProfileDropList holds the entries being built. Every edit reads
 * the entries out of the list widget, passes them to a profcreator function and writes the result
 * back through set_entries, so the widget is the only store of the entries. A folder change
 * refills the file tree after a 100 ms single-shot timer, and a 500 ms repeating timer keeps both
 * count labels current. Escape, the close box and Close all end in Command3_Click, which may offer
 * to save first.
 */
#include "system_editor/profcreator.h"

#include "core/appstate.h"
#include "core/profile_creator.h"
#include "core/profile_file.h"
#include "platform/gradient_band.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

void ProfileDropList::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag whose source is the window's file tree is accepted; while accepted_source is
    // null, every drag is refused.
    if (accepted_source && event->source() == accepted_source)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProfileDropList::dragMoveEvent(QDragMoveEvent *event)
{
    if (accepted_source && event->source() == accepted_source)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProfileDropList::dropEvent(QDropEvent *event)
{
    // The source is checked again on the drop itself, because a drop may arrive without the enter
    // and move checks having accepted it.
    if (!accepted_source || event->source() != accepted_source) {
        event->ignore();
        return;
    }
    // Copy, so that the file list keeps its rows.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // on_drop runs after the drop is accepted. The entries come from the tree's current selection,
    // not from the drag's mime data.
    if (on_drop)
        on_drop();
}

// ---------------------------------------------------------------- window

ProfCreator::ProfCreator(AppState &state, QWidget *parent) : QDialog(parent), m_st(state)
{
    setObjectName(QStringLiteral("profcreator"));
    setWindowTitle(QStringLiteral("Profile Creator:"));
    setAccessibleName(windowTitle());
    setModal(true);

    auto *heading =
        widgets::label(QStringLiteral("Label1"), QStringLiteral("Combine system files into a profile:"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);

    m_drive = widgets::combo(QStringLiteral("Drive1"), this, QStringLiteral("Drive"));
    for (const QFileInfo &d : QDir::drives())
        m_drive->addItem(d.absolutePath());
    m_dir_label = widgets::label(QStringLiteral("Label6"), QString(), this);
    // A deep folder doesn't widen the window past the screen; the tip shows it whole.
    m_dir_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Because of the Ignored policy, the label could otherwise shrink to nothing; 150 px keeps
    // part of the path readable.
    m_dir_label->setMinimumWidth(150);
    m_dirs = widgets::list(QStringLiteral("Dir1"), this, QStringLiteral("Folder"));

    m_files_view = new QTreeWidget(this);
    m_files_view->setObjectName(QStringLiteral("ListView1"));
    m_files_view->setAccessibleName(QStringLiteral("System Files:"));
    m_files_view->setColumnCount(2);
    // The second column has a blank header and a fixed width of 20 px, and each row fills it with
    // an empty string.
    m_files_view->setHeaderLabels({QStringLiteral("Name"), QStringLiteral(" ")});
    m_files_view->setRootIsDecorated(false);
    m_files_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files_view->setDragEnabled(true);
    // DragOnly means the tree never takes drops itself. Together with the copy default, dragging a
    // file leaves its row in place.
    m_files_view->setDragDropMode(QAbstractItemView::DragOnly);
    m_files_view->setDefaultDropAction(Qt::CopyAction);
    m_files_view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_files_view->header()->setStretchLastSection(false);
    m_files_view->setColumnWidth(1, 20);
    auto *files_label = widgets::label(QStringLiteral("Label2"), QStringLiteral("System Files:"), this);
    files_label->setBuddy(m_files_view);
    m_files_count = widgets::label(QStringLiteral("Label4"), QStringLiteral("0"), this);

    m_list1 = new ProfileDropList(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setAccessibleName(QStringLiteral("Profile Created:"));
    m_list1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list1->setAcceptDrops(true);
    m_list1->setDragDropMode(QAbstractItemView::DropOnly);
    // Binding the drop list to this tree is what lets the drag checks above tell this window's
    // drags from any other.
    m_list1->accepted_source = m_files_view;
    m_list1->on_drop = [this] { drop_files(); };
    auto *list_label = widgets::label(QStringLiteral("Label3"), QStringLiteral("Profile Created:"), this);
    list_label->setBuddy(m_list1);
    m_entries_count = widgets::label(QStringLiteral("Label5"), QStringLiteral("0"), this);
    auto *drag_note = widgets::label(QStringLiteral("Label7"),
                                     QStringLiteral("Use Mouse 'Drag and Drop' to build a new profile."), this);

    auto *add = widgets::dialog_button(QStringLiteral("Command10"), QStringLiteral("Add"), this);
    m_import_all = widgets::dialog_button(
        QStringLiteral("Command11"),
        QStringLiteral("Import All (max.") + QString::number(m_st.max_systems()) + QStringLiteral(")"), this);
    auto *remove = widgets::dialog_button(QStringLiteral("Command6"), QStringLiteral("Remove Selected files"), this);
    auto *clear = widgets::dialog_button(QStringLiteral("Command1"), QStringLiteral("Clear All"), this);
    auto *clean = widgets::dialog_button(QStringLiteral("Command7"), QStringLiteral("Clean Up"), this);
    clean->setToolTip(QStringLiteral("Verify And Remove Files from profile that do not exist anymore"));
    auto *open = widgets::dialog_button(QStringLiteral("Command4"), QStringLiteral("Open Existing Profile"), this);
    m_save = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Save Profile"), this);
    auto *close = widgets::dialog_button(QStringLiteral("Command3"), QStringLiteral("Close"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0, 1, 3);
    auto *left = new QVBoxLayout;
    left->addWidget(m_drive);
    left->addWidget(m_dir_label);
    left->addWidget(m_dirs, 1);
    grid->addLayout(left, 1, 0, 2, 1);
    auto *files_head = new QHBoxLayout;
    files_head->addWidget(files_label);
    files_head->addWidget(m_files_count);
    files_head->addStretch();
    grid->addLayout(files_head, 1, 1);
    grid->addWidget(m_files_view, 2, 1);
    auto *list_head = new QHBoxLayout;
    list_head->addWidget(list_label);
    list_head->addWidget(m_entries_count);
    list_head->addStretch();
    grid->addLayout(list_head, 1, 2);
    grid->addWidget(m_list1, 2, 2);
    auto *mid = new QHBoxLayout;
    mid->addWidget(add);
    mid->addWidget(m_import_all);
    grid->addLayout(mid, 3, 1);
    auto *right = new QHBoxLayout;
    right->addWidget(remove);
    right->addWidget(clear);
    right->addWidget(clean);
    grid->addLayout(right, 3, 2);
    grid->addWidget(drag_note, 4, 1, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(open);
    bottom->addStretch();
    bottom->addWidget(m_save);
    bottom->addWidget(close);
    grid->addLayout(bottom, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    resize(900, 520);

    // activated fires only on a user choice, not on the setCurrentIndex in fill_folder_list, so
    // syncing the combo there does not start set_folder again.
    connect(m_drive, &QComboBox::activated, this, [this](int i) { set_folder(m_drive->itemText(i)); });
    // Each folder row keeps its full path in UserRole, and the ".." row keeps the parent path. The
    // shown text is not used to navigate.
    connect(m_dirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *it) { set_folder(it->data(Qt::UserRole).toString()); });
    // A double-click adds every selected file, not only the row that was clicked.
    connect(m_files_view, &QTreeWidget::itemDoubleClicked, this, [this] { Command10_Click(); });
    // A double-click on a profile entry removes just that one row.
    connect(m_list1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) { remove_entry(m_list1->row(it)); });
    connect(add, &QPushButton::clicked, this, &ProfCreator::Command10_Click);
    connect(m_import_all, &QPushButton::clicked, this, &ProfCreator::Command11_Click);
    connect(remove, &QPushButton::clicked, this, &ProfCreator::Command6_Click);
    connect(clear, &QPushButton::clicked, this, &ProfCreator::Command1_Click);
    connect(clean, &QPushButton::clicked, this, &ProfCreator::Command7_Click);
    connect(open, &QPushButton::clicked, this, &ProfCreator::Command4_Click);
    connect(m_save, &QPushButton::clicked, this, &ProfCreator::Command2_Click);
    connect(close, &QPushButton::clicked, this, &ProfCreator::Command3_Click);

    m_refill.setObjectName(QStringLiteral("Timer1"));
    // Single-shot and restarted by every set_folder call, so several folder changes within 100 ms
    // lead to a single refill.
    m_refill.setSingleShot(true);
    m_refill.setInterval(timing::ms(100));
    connect(&m_refill, &QTimer::timeout, this, &ProfCreator::refill);
    m_counts.setObjectName(QStringLiteral("Timer2"));
    // The count labels are also polled, so they catch changes made to the list outside
    // set_entries, such as those made through List1().
    m_counts.setInterval(timing::ms(500));
    connect(&m_counts, &QTimer::timeout, this, &ProfCreator::update_counts);
    m_counts.start();

    // Everything starts in the data folder.
    set_folder(m_st.dirs.datadir);
    forms::register_form(this);
}

ProfCreator::~ProfCreator() = default;

void ProfCreator::set_folder(const QString &path)
{
    // An empty path stays empty, which leaves the folder list empty. Any other path is normalised;
    // for example, "C:/data/../sys/" becomes "C:/sys".
    m_folder = path.isEmpty() ? path : QDir::cleanPath(path);
    fill_folder_list();
    // Restarting the timer delays the file refill by 100 ms; the folder list above is filled at
    // once.
    m_refill.start();
}

void ProfCreator::fill_folder_list()
{
    m_dirs->clear();
    m_dir_label->setText(m_folder);
    m_dir_label->setToolTip(m_folder);
    if (m_folder.isEmpty())
        return;
    const QDir dir(m_folder);
    auto add = [this](const QString &text, const QString &path) {
        auto *it = new QListWidgetItem(text, m_dirs);
        it->setData(Qt::UserRole, path);
    };
    // The ".." row is added only below a root. Its path is the parent, taken from absolutePath of
    // the current folder.
    if (!dir.isRoot())
        add(QStringLiteral(".."), QFileInfo(m_folder).absolutePath());
    // Subfolders are listed in case-insensitive name order, leaving out "." and "..".
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(sub, dir.filePath(sub));
    // This gives the drive root in the form QDir::drives lists it. For example, "C:/data/sys"
    // gives "C:" plus "/" = "C:/", and "/data" gives "" plus "/" = "/".
    const QString root = QFileInfo(m_folder).absoluteFilePath().section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
    const int d = m_drive->findText(root);
    // If no drive entry matches, the combo keeps its previous choice.
    if (d >= 0)
        m_drive->setCurrentIndex(d);
}

void ProfCreator::refill()
{
    // Stopping the timer here means that a direct call while a refill is pending does not cause a
    // second refill 100 ms later.
    m_refill.stop();
    m_files = profcreator::mem_files(m_folder);
    m_files_view->clear();
    for (int i = 0; i < m_files.size(); ++i) {
        auto *it = new QTreeWidgetItem(m_files_view, {m_files.at(i), QString()});
        // UserRole holds the 1-based row number with an "a" appended; for example, the third file
        // gets "3a".
        it->setData(0, Qt::UserRole, QString::number(i + 1) + QStringLiteral("a"));
    }
    // The file count is set at once instead of waiting for the next 500 ms tick.
    update_counts();
}

void ProfCreator::update_counts()
{
    m_entries_count->setText(QString::number(m_list1->count()));
    m_files_count->setText(QString::number(m_files.size()));
}

QStringList ProfCreator::entries() const
{
    QStringList out;
    // The entries are read in display order, which is the order passed to every profcreator
    // function.
    for (int i = 0; i < m_list1->count(); ++i)
        out << m_list1->item(i)->text();
    return out;
}

void ProfCreator::set_entries(const QStringList &entries)
{
    // All rows are replaced, so any selection in the profile list is lost after each edit.
    m_list1->clear();
    m_list1->addItems(entries);
    update_counts();
}

QStringList ProfCreator::selected_file_names() const
{
    QStringList names;
    // The names come from column 0 in tree row order, whatever order the rows were selected in.
    for (int r = 0; r < m_files_view->topLevelItemCount(); ++r)
        if (m_files_view->topLevelItem(r)->isSelected())
            names << m_files_view->topLevelItem(r)->text(0);
    return names;
}

void ProfCreator::Command10_Click()
{
    QStringList e = entries();
    // The selected names are combined with the current folder; add_files decides what actually
    // enters the list.
    profcreator::add_files(e, m_folder, selected_file_names());
    set_entries(e);
}

void ProfCreator::drop_files()
{
    QStringList e = entries();
    // When drop_allowed refuses for the current entries and the limit, the drop is still accepted
    // but the list stays unchanged.
    if (!profcreator::drop_allowed(e, m_st.max_systems()))
        return;
    profcreator::add_files(e, m_folder, selected_file_names());
    set_entries(e);
}

void ProfCreator::Command11_Click()
{
    QStringList e = entries();
    // import_all is given the whole file list of the folder, not the selection, together with the
    // limit.
    profcreator::import_all(e, m_folder, m_files, m_st.max_systems());
    set_entries(e);
}

void ProfCreator::remove_entry(int row)
{
    QStringList e = entries();
    profcreator::remove_rows(e, {row});
    set_entries(e);
}

void ProfCreator::Command6_Click()
{
    // Rows are collected in ascending order.
    QList<int> rows;
    for (int i = 0; i < m_list1->count(); ++i)
        if (m_list1->item(i)->isSelected())
            rows << i;
    QStringList e = entries();
    profcreator::remove_rows(e, rows);
    set_entries(e);
}

void ProfCreator::Command1_Click()
{
    // An empty list closes nothing and asks nothing.
    if (m_list1->count() == 0)
        return;
    // Only Yes clears the list; No, Cancel and closing the box keep it.
    if (ui::msgbox(QStringLiteral("Remove All mem files from this profile?"), ui::Buttons::YesNoCancel, ui::Icon::Critical,
                   QStringLiteral("Warning"), this) == ui::Answer::Yes)
        set_entries({});
}

void ProfCreator::Command7_Click()
{
    QStringList e = entries();
    // The Clean Up tooltip describes dropping entries whose files no longer exist; the list is
    // rewritten with whatever clean_up leaves.
    profcreator::clean_up(e);
    set_entries(e);
}

void ProfCreator::Command4_Click()
{
    const QString path = ask_profile_open(m_st, ui::dialog_prompts());
    // An empty path means the file prompt was cancelled.
    if (path.isEmpty())
        return;
    const profcreator::Draft d = profcreator::read_draft(path);
    // An unreadable file changes neither the entries nor m_prof_datadir.
    if (!d.readable) {
        // The list being built stays as it is.
        ui::msgbox(QStringLiteral("The profile could not be read: ") + path, ui::Buttons::Ok, ui::Icon::Exclamation,
                   QString(), this);
        return;
    }
    set_entries(d.entries);
    // The data folder of the opened profile is kept for later saves from this window.
    m_prof_datadir = d.datadir;
}

void ProfCreator::saveprof()
{
    const QString path = ask_profile_save(m_st, ui::dialog_prompts());
    if (path.isEmpty())
        return;
    // m_prof_datadir stays empty until a profile has been opened here, and save receives it as it
    // is.
    if (!profcreator::save(path, entries(), m_prof_datadir, m_st.max_systems()))
        ui::msgbox(QStringLiteral("The profile could not be saved: ") + profcreator::save_name(path), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QString(), this);
}

void ProfCreator::Command2_Click() { saveprof(); }

void ProfCreator::Command3_Click()
{
    // The flag is never cleared. A second call, for example Escape while the save prompt is open,
    // returns at once, and the close runs only once.
    if (m_closing)
        return;
    m_closing = true;
    // Yes runs saveprof, and the window closes afterwards whether the save succeeded or was
    // cancelled.
    if (m_save->isEnabled() && ui::msgbox(QStringLiteral("Save New Profile?"), ui::Buttons::YesNo, ui::Icon::Critical,
                                          QStringLiteral("Warning"), this) == ui::Answer::Yes)
        saveprof();
    // Both timers stop before the dialog ends, so neither ticks on a closed window.
    m_counts.stop();
    m_refill.stop();
    // Calling the base class's reject directly skips the override, so this does not loop back into
    // Command3_Click; it ends exec.
    QDialog::reject();
}

void ProfCreator::reject()
{
    // Escape and the window's close box ask as "Close" does, so a list is not lost unasked.
    Command3_Click();
}

void ProfCreator::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Light cyan at the top edge fading to white at 30 % of the height.
    paint_gradient_band(this);
}

void run_profile_creator(AppState &st, QWidget *parent)
{
    // While st.live_open is set, the command does nothing.
    if (st.live_open)
        return;
    // The dialog lives on the stack, and exec blocks until Command3_Click has rejected it.
    ProfCreator w(st, parent);
    w.exec();
}
