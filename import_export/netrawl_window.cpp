/*
 * A modal dialog with two lists. Numbers found in clipboard text or a chosen file fill the left
 * list, the user moves the wanted ones to the right list, and Export To Table writes them into the
 * target grid from the start channel, or Export To Clipboard copies them. Every import clears both
 * lists first. The grid is held by reference from construction and must outlive the dialog, and
 * the group size is fixed at that moment from its row count. run_netrawl builds the dialog and
 * hooks on_written so that a write marks the current system modified.
 */
#include "import_export/netrawl_window.h"

#include "core/appstate.h"
#include "core/grid.h"
#include "import_export/netrawl.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "platform/window_services.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kFileFilter = QStringLiteral(
    "Comma Sep. File(*.csv *.txt)|*.csv;*.txt|Tab Sep. File(*.tab *.txt)|*.tab; *.txt|Text Files(*.txt)|*.txt|"
    "HTML file(*.htm)|*.htm|All Files(*.*)|*.*");

QListWidget *list(const QString &name, const QString &caption)
{
    auto *l = widgets::list(name, nullptr, caption);
    // Extended selection lets Shift and Ctrl pick several items, but the arrow buttons and
    // double-click move only one item.
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

using widgets::BusyPointer;

} // namespace

NetrawlWindow::NetrawlWindow(AppState &state, Grid &target, QWidget *parent)
    : QDialog(parent), m_st(state), m_grid(target), m_group_size(qMax(0, target.rows() - 1))
{
    setObjectName(QStringLiteral("csvfile"));
    setWindowTitle(QStringLiteral("Netrawl"));
    setAccessibleName(windowTitle());
    forms::register_form(this);

    m_found = list(QStringLiteral("List1"), QStringLiteral("Frequency data found:"));
    m_selected = list(QStringLiteral("List2"), QStringLiteral("Data selected:"));
    m_found_count = widgets::label(QStringLiteral("found_count"), QStringLiteral("0"));
    m_selected_count = widgets::label(QStringLiteral("selected_count"), QStringLiteral("0"));
    m_start = widgets::edit(QStringLiteral("Text2"), nullptr, 0, QStringLiteral("Starting at channel:"));
    m_start->setText(QStringLiteral("1"));
    // The filter catches focus-out so the box can be normalised through start_left.
    m_start->installEventFilter(this);
    // textEdited fires only on user edits, not on setText, so writing the filtered text back does
    // not fire this handler again.
    connect(m_start, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString kept = netrawl::start_typed(t);
        if (kept != t)
            m_start->setText(kept);
    });

    auto *clip_in = widgets::dialog_button(QStringLiteral("Command4"), QStringLiteral("Import From ClipBoard"));
    auto *file_in = widgets::dialog_button(QStringLiteral("Command1"), QStringLiteral("Import From File"));
    auto *all_right = widgets::dialog_button(QStringLiteral("command5"), QStringLiteral("All >>"));
    auto *all_left = widgets::dialog_button(QStringLiteral("Command6"), QStringLiteral("<< All"));
    auto *one_right = widgets::dialog_button(QStringLiteral("Command10"), QStringLiteral(">>>"));
    auto *one_left = widgets::dialog_button(QStringLiteral("command20"), QStringLiteral("<<<"));
    auto *clear_found = widgets::dialog_button(QStringLiteral("Command3"), QStringLiteral("Clear"));
    auto *clear_selected = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Clear"));
    // Both clear buttons read "Clear", so their accessible names tell them apart.
    clear_found->setAccessibleName(QStringLiteral("Clear found list"));
    clear_selected->setAccessibleName(QStringLiteral("Clear selected list"));
    auto *to_table = widgets::dialog_button(QStringLiteral("Command7"), QStringLiteral("Export To Table"));
    auto *to_clip = widgets::dialog_button(QStringLiteral("Command9"), QStringLiteral("&Export To Clipboard"));
    auto *close = widgets::dialog_button(QStringLiteral("Command8"), QStringLiteral("Close"));

    connect(clip_in, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(file_in, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(all_right, &QPushButton::clicked, this, [this] { command5_Click(); });
    connect(all_left, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(one_right, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(one_left, &QPushButton::clicked, this, [this] { command20_Click(); });
    // Clearing one list leaves the other one as it is.
    connect(clear_found, &QPushButton::clicked, this, [this] {
        m_found->clear();
        show_counts();
    });
    connect(clear_selected, &QPushButton::clicked, this, [this] {
        m_selected->clear();
        show_counts();
    });
    connect(to_table, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(to_clip, &QPushButton::clicked, this, [this] { Command9_Click(); });
    // Close only accepts. Whatever Export To Table wrote earlier stays in the grid.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Double-click moves the item to the other list, the same as the single arrow buttons.
    connect(m_found, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { move_item(m_found, m_selected, item); });
    connect(m_selected, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { move_item(m_selected, m_found, item); });

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Frequency data found:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Data selected:")), 0, 2);
    grid->addWidget(m_found, 1, 0, 6, 1);
    grid->addWidget(all_right, 1, 1);
    grid->addWidget(all_left, 2, 1);
    grid->addWidget(one_right, 3, 1);
    grid->addWidget(one_left, 4, 1);
    grid->addWidget(m_selected, 1, 2, 6, 1);
    grid->addWidget(m_found_count, 7, 0);
    grid->addWidget(m_selected_count, 7, 2);
    grid->addWidget(clear_found, 8, 0);
    grid->addWidget(clear_selected, 8, 2);
    grid->addWidget(clip_in, 9, 0);
    grid->addWidget(file_in, 10, 0);
    auto *start_label = new QLabel(QStringLiteral("Starting at channel:"));
    start_label->setBuddy(m_start);
    grid->addWidget(start_label, 9, 1);
    grid->addWidget(m_start, 9, 2);
    grid->addWidget(to_table, 10, 2);
    grid->addWidget(to_clip, 11, 2);
    grid->addWidget(new QLabel(QStringLiteral("Tip: use doubleclick to move items between lists.")), 11, 0, 1, 2);
    grid->addWidget(close, 12, 2);
    // With a fixed size constraint the dialog takes the layout's size and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    set_topmost(this, -1);
    // Centred on the primary screen's available area. When there is no screen the default position
    // stays.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QStringList NetrawlWindow::entries(const QListWidget *list) const
{
    QStringList out;
    // Items are read in list order, which is the order they were moved in, so the grid and the
    // clipboard get them in that order.
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void NetrawlWindow::set_entries(QListWidget *list, const QStringList &items)
{
    list->clear();
    list->addItems(items);
}

void NetrawlWindow::show_counts()
{
    m_found_count->setText(QString::number(m_found->count()));
    m_selected_count->setText(QString::number(m_selected->count()));
}

void NetrawlWindow::move_item(QListWidget *from, QListWidget *to, QListWidgetItem *item)
{
    if (!item)
        return;
    // takeItem removes the item and returns it, so the same item object moves across without a
    // copy.
    to->addItem(from->takeItem(from->row(item)));
    show_counts();
}

void NetrawlWindow::import_text(const QString &text)
{
    // The selected list is cleared as well, so an earlier choice is lost on each new import.
    m_found->clear();
    m_selected->clear();
    QStringList found;
    // The clipboard text is cut to kMaxClipChars before it is split.
    netrawl::cut_text(text.left(netrawl::kMaxClipChars), found);
    set_entries(m_found, found);
    show_counts();
}

void NetrawlWindow::Command4_Click()
{
    // The busy pointer object lives until the clipboard text has been parsed and this method
    // returns.
    BusyPointer busy;
    import_text(QGuiApplication::clipboard()->text());
}

void NetrawlWindow::Command1_Click()
{
    const QString path = ui::open_file(QString(), QString(), kFileFilter, this);
    // Cancelling the chooser leaves both lists as they were. Only a chosen file clears them.
    if (path.isEmpty())
        return;
    m_found->clear();
    m_selected->clear();
    QFile file(path);
    // When the file will not open, both lists stay empty and the counts show 0 before the message.
    if (!file.open(QIODevice::ReadOnly)) {
        show_counts();
        ui::msgbox(QStringLiteral("Cannot open file: ") + path, ui::Buttons::Ok, ui::Icon::Exclamation, QString(),
                   this);
        return;
    }
    QStringList found;
    // Line by line, so that a large file is never held whole.
    while (!file.atEnd() && found.size() <= netrawl::kMaxFound) {
        // Each read stops at 64 KiB, so a longer line arrives in several parts, and a number lying
        // across a cut comes in two pieces.
        const QByteArray line = file.readLine(64 * 1024);
        netrawl::cut_text(from_cp1252(line), found);
    }
    set_entries(m_found, found);
    show_counts();
}

void NetrawlWindow::command5_Click()
{
    // Taking index 0 each time keeps the order, since every item lands at the end of the other
    // list.
    while (m_found->count() > 0)
        m_selected->addItem(m_found->takeItem(0));
    show_counts();
}

void NetrawlWindow::Command6_Click()
{
    while (m_selected->count() > 0)
        m_found->addItem(m_selected->takeItem(0));
    show_counts();
}

void NetrawlWindow::Command10_Click()
{
    // Only the current item moves, even when several are selected.
    if (m_found->currentRow() < 0) {
        ui::msgbox(QStringLiteral("Select an item from the left list."), ui::Buttons::Ok, ui::Icon::None, QString(),
                   this);
        return;
    }
    move_item(m_found, m_selected, m_found->currentItem());
}

void NetrawlWindow::command20_Click()
{
    if (m_selected->currentRow() < 0) {
        ui::msgbox(QStringLiteral("Select an item from the right list."), ui::Buttons::Ok, ui::Icon::None, QString(),
                   this);
        return;
    }
    move_item(m_selected, m_found, m_selected->currentItem());
}

bool NetrawlWindow::confirm_unselected(const QString &text)
{
    // The answer is true unless there are found items and none selected. Only that case asks the
    // user.
    if (m_found->count() == 0 || m_selected->count() > 0)
        return true;
    return ui::msgbox(text, ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("?"), this) == ui::Answer::Yes;
}

void NetrawlWindow::Command7_Click()
{
    // This is the same case confirm_unselected asks about, so here the question always shows. Yes
    // closes without writing, and No keeps the dialog open.
    if (m_found->count() > 0 && m_selected->count() == 0) {
        if (confirm_unselected(QStringLiteral("You did not select any frequencies. Close this window anyway?")))
            accept();
        return;
    }
    const QStringList selected = entries(m_selected);
    const int written = netrawl::export_to_table(m_grid, selected, m_start->text());
    // on_written runs only when at least one entry reached the grid.
    if (written > 0 && on_written)
        on_written();
    // Only the written prefix is checked, so entries cut off at row 200 are not reported. The
    // group number comes from cur_group, not from the grid.
    const QString moved = netrawl::moved_notice(selected.mid(0, written), m_st.cur_group);
    if (!moved.isEmpty())
        ui::msgbox(moved, ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle(), this);
}

void NetrawlWindow::Command9_Click()
{
    // With found entries and none selected the user is asked, and No cancels. With both lists
    // empty the clipboard gets an empty text.
    if (!confirm_unselected(QStringLiteral("You did not select any frequencies.")))
        return;
    QGuiApplication::clipboard()->setText(netrawl::clipboard_text(entries(m_selected)));
}

void NetrawlWindow::start_left() { m_start->setText(netrawl::start_left(m_start->text(), m_group_size)); }

bool NetrawlWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_start && event->type() == QEvent::FocusOut)
        start_left();
    // The base result is returned, so the focus event still reaches the box.
    return QDialog::eventFilter(watched, event);
}

void run_netrawl(AppState &st, Grid *group_grid, QWidget *parent)
{
    // The trunk class (1) and a null grid get no dialog either.
    if (st.live_open || st.syst_class == 1 || !group_grid)
        return;
    // The dialog lives on the stack, and exec blocks until it closes.
    NetrawlWindow win(st, *group_grid, parent);
    const int slot = st.cur_syst;
    // The slot is captured when the dialog opens. The flag is set only for that slot, and only
    // when it passes both range checks.
    win.on_written = [&st, slot] {
        // The grid changed under the editor: the system has edits no file holds yet.
        if (Image::valid_slot(slot) && slot >= 1 && slot <= st.max_systems())
            st.image.sys_modified[slot] = 1;
    };
    win.exec();
}
