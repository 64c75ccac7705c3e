/*
 * Runs the modal copy, move and swap dialog over the editor's staging data, either on single
 * channel lines or on whole groups. The staging helper builds a cms::Staging from the editor's
 * grid copy, the system class and current group in AppState, and every tab's row count, visibility
 * and caption. rebuild_lists fills both lists with the same cms entries. apply_clicked passes the
 * chosen pair and operation to cms::apply_groups or cms::apply_channels, and in Groups mode sends
 * changed row counts to the editor's grids. m_quiet keeps programmatic row changes from enabling
 * Apply.
 */
#include "channel_editor/copy_move_swap.h"

#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Appends to rows, so it expects the empty m_rows. Afterwards index g of the row counts,
// visibility flags and captions all refer to tab g.
cms::Staging staging(AppState &st, FormFreq &f, std::vector<int> &rows)
{
    cms::Staging s{f.gridcopy(), rows, {}, {}, st.syst_class, st.cur_group, 0};
    for (int g = 0; g < FormFreq::kTabCount; ++g) {
        rows.push_back(f.memtabel(g).rows());
        s.visible.push_back(f.tab_visible(g));
        s.captions.push_back(f.tabs()->tabText(g));
    }
    // The current group is clamped into the tab range. A cur_group of -1 uses tab 0, and
    // group_rows is that grid's row count minus one.
    const int cur = qBound(0, st.cur_group, FormFreq::kTabCount - 1);
    s.group_rows = f.memtabel(cur).rows() - 1;
    return s;
}

} // namespace

// The m_staging initializer passes m_rows to staging(), so m_rows must be constructed first. Its
// declaration before m_staging in the class ensures this.
EditMenu::EditMenu(AppState &state, FormFreq &editor, Mode mode, QWidget *parent)
    : QDialog(parent), m_st(state), m_editor(editor), m_mode(mode), m_staging(staging(state, editor, m_rows))
{
    const bool groups = m_mode == Mode::Groups;
    setObjectName(QStringLiteral("editmenu"));
    setWindowTitle(groups ? QStringLiteral("Edit Groups") : QStringLiteral("Edit Memory Data"));
    setAccessibleName(windowTitle());
    setModal(true);

    const QString from = groups ? QStringLiteral("&Load Bank:") : QStringLiteral("From");
    const QString to = groups ? QStringLiteral("&Save Bank:") : QStringLiteral("To");
    auto *label1 = new QLabel(from);
    auto *label2 = new QLabel(to);
    // In Groups mode the & marks a mnemonic for the buddy list; it is stripped for the accessible
    // name.
    m_from_list = widgets::list(QStringLiteral("List1"), nullptr, QString(from).remove(QLatin1Char('&')));
    m_to_list = widgets::list(QStringLiteral("List2"), nullptr, QString(to).remove(QLatin1Char('&')));
    label1->setBuddy(m_from_list);
    label2->setBuddy(m_to_list);

    m_current = widgets::radio(QStringLiteral("Option1"), QStringLiteral("Current Group"));
    m_all = widgets::radio(QStringLiteral("Option2"), QStringLiteral("All Groups"));
    m_current->setChecked(true);
    auto *which = new QButtonGroup(this);
    which->addButton(m_current);
    which->addButton(m_all);
    m_tag = widgets::check(QStringLiteral("Check1"), QStringLiteral("Include Group Tag"));
    // Current and All Groups only choose which channels are listed, so they appear only in
    // Channels mode. The tag option belongs to group operations.
    m_current->setVisible(!groups);
    m_all->setVisible(!groups);
    m_tag->setVisible(groups);

    auto *opt = widgets::group(QStringLiteral("Frame1"), QStringLiteral("Option:"));
    m_copy = widgets::radio(QStringLiteral("Option3"), QStringLiteral("Copy"));
    m_move = widgets::radio(QStringLiteral("Option4"), QStringLiteral("Move"));
    m_swap = widgets::radio(QStringLiteral("Option5"), QStringLiteral("Swap"));
    m_copy->setChecked(true);
    auto *ol = new QVBoxLayout(opt);
    for (QRadioButton *o : {m_copy, m_move, m_swap})
        ol->addWidget(o);

    auto *cmd = widgets::group(QStringLiteral("Frame2"), QStringLiteral("Commands:"));
    m_apply = widgets::dialog_button(QStringLiteral("apply"), QStringLiteral("&Apply"));
    // Apply starts disabled. changed() enables it, and each completed apply disables it again.
    m_apply->setEnabled(false);
    auto *cancel = widgets::dialog_button(QStringLiteral("cancel"), QStringLiteral("Cancel"));
    auto *ok = widgets::dialog_button(QStringLiteral("ok"), QStringLiteral("Ok"));
    auto *cl = new QVBoxLayout(cmd);
    for (QPushButton *b : {m_apply, cancel, ok})
        cl->addWidget(b);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(label2, 0, 1);
    grid->addWidget(m_from_list, 1, 0, 3, 1);
    grid->addWidget(m_to_list, 1, 1, 3, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(m_current);
    side->addWidget(m_all);
    side->addWidget(m_tag);
    side->addWidget(opt);
    side->addWidget(cmd);
    side->addStretch(1);
    grid->addLayout(side, 0, 2, 4, 1);

    for (QListWidget *l : {m_from_list, m_to_list})
        connect(l, &QListWidget::currentRowChanged, this, [this] {
            // Only a row change the user makes, while m_quiet is false, counts as a change.
            if (!m_quiet)
                changed();
        });
    // A choice counts when it becomes checked, however that happened.
    auto when_on = [this](QRadioButton *o, void (EditMenu::*f)()) {
        connect(o, &QRadioButton::toggled, this, [this, f](bool on) {
            if (on)
                (this->*f)();
        });
    };
    // Only the newly checked operation fires changed(). Current and All rebuild the lists instead,
    // since they change which channels are listed.
    for (QRadioButton *o : {m_copy, m_move, m_swap})
        when_on(o, &EditMenu::changed);
    when_on(m_current, &EditMenu::rebuild_lists);
    when_on(m_all, &EditMenu::rebuild_lists);
    connect(m_apply, &QPushButton::clicked, this, &EditMenu::apply_clicked);
    connect(ok, &QPushButton::clicked, this, &EditMenu::ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Runs after the radio buttons have their initial states, because channel_list reads m_all.
    rebuild_lists();
}

void EditMenu::rebuild_lists()
{
    // The wait cursor covers the list building; setOverrideCursor and restoreOverrideCursor must
    // stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_entries = m_mode == Mode::Groups ? cms::group_list(m_staging) : cms::channel_list(m_staging, m_all->isChecked());
    m_quiet = true;
    for (QListWidget *l : {m_from_list, m_to_list}) {
        l->clear();
        for (const auto &e : m_entries)
            l->addItem(e.text);
        // Selects the first row, or none for an empty list, while m_quiet is set so this does not
        // enable Apply.
        l->setCurrentRow(l->count() > 0 ? 0 : -1);
    }
    m_quiet = false;
    QApplication::restoreOverrideCursor();
}

void EditMenu::changed()
{
    m_changed = true;
    m_apply->setEnabled(true);
}

cms::Op EditMenu::op() const
{
    if (m_move->isChecked())
        return cms::Op::Move;
    if (m_swap->isChecked())
        return cms::Op::Swap;
    // Copy is the fallback when neither Move nor Swap is checked.
    return cms::Op::Copy;
}

void EditMenu::apply_clicked()
{
    // m_changed is cleared first, so even a refused apply leaves nothing pending for ok_clicked.
    // With both lists on row 2, i1 == i2 and nothing happens.
    m_changed = false;
    const int i1 = m_from_list->currentRow(), i2 = m_to_list->currentRow();
    if (i1 == i2 || i1 < 0 || i2 < 0 || i1 >= int(m_entries.size()) || i2 >= int(m_entries.size()))
        return;
    // Both lists index the shared m_entries, so one index picks the cms::Entry from either list.
    const cms::Entry from = m_entries[size_t(i1)].at, to = m_entries[size_t(i2)].at;
    if (m_mode == Mode::Groups) {
        cms::apply_groups(m_staging, op(), from, to, m_tag->isChecked(), m_st.image, m_st.cur_syst);
        // The grids take their new row counts now; their cells come from the copy afterwards.
        for (int g = 0; g < FormFreq::kTabCount; ++g)
            if (m_editor.memtabel(g).rows() != m_rows[size_t(g)])
                m_editor.memtabel(g).set_rows(m_rows[size_t(g)]);
    } else {
        cms::apply_channels(m_staging, op(), from, to);
    }
    // The lists are rebuilt from the changed data. The old rows are then reselected quietly so the
    // same step can be repeated.
    rebuild_lists();
    m_quiet = true;
    m_from_list->setCurrentRow(i1);
    m_to_list->setCurrentRow(i2);
    m_quiet = false;
    m_apply->setEnabled(false);
}

void EditMenu::ok_clicked()
{
    // Applies only if something changed since the last apply, so Ok after Apply does not repeat a
    // move or swap.
    if (m_changed)
        apply_clicked();
    accept();
}
