/*
 * Builds the modal "Groups per SystemQuickKey" window: a chooser of system keys in use, eleven
 * group lists (keys 1 to 9 in a 3x3 grid, key 0 and the groups with no key on the bottom row) and
 * a sorted list of the systems using the chosen key. Picking an entry runs choose, which calls
 * show_datas; that refills m_lists from qkeys::key_groups and the system list from the same call.
 * Only Ok hands m_lists to qkeys::write_key_groups and sets data_changed. Cancel just rejects.
 */
#include "system_editor/qviews.h"

#include "core/appstate.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// Left edges of the three list columns and tops of the three list rows; group key i + 1 sits at
// column i % 3, row i / 3, so key 5 (i = 4) lands at x 3120, y 2400.
constexpr int kColX[3] = {60, 3120, 6180};
constexpr int kRowY[3] = {1080, 2400, 3780};
} // namespace

QViews::QViews(AppState &state, QWidget *parent) : QkeyOverviewBase(state, parent)
{
    setObjectName(QStringLiteral("qviews"));
    setWindowTitle(QStringLiteral("Groups per SystemQuickKey:"));
    setAccessibleName(windowTitle());
    setFixedSize(px(9300), px(6960));
    m_ramp_from = 0.3;
    m_ramp_down = false;

    auto *select = widgets::label(QStringLiteral("Label2"), QStringLiteral("Select:"), this);
    select->setGeometry(px(60), px(150), px(700), px(255));
    m_chooser = widgets::combo(QStringLiteral("Combo1"), this, QStringLiteral("Select:"));
    m_chooser->setGeometry(px(780), px(90), px(5000), px(330));
    select->setBuddy(m_chooser);

    // The first nine lists are keys 1 to 9, each captioned with its key number.
    for (int i = 0; i < 9; ++i)
        make_list(i, kColX[i % 3], kRowY[i / 3], 3000, 1035, QStringLiteral("Group QuickKey:") + QString::number(i + 1));
    // Key 0 uses list index 9 and goes under the grid, in the left column.
    make_list(9, 60, 5100, 3000, 1035, QStringLiteral("Group QuickKey: 0"));
    make_list(qkeys::kNoKeyList, 3120, 5100, 3000, 1035, QStringLiteral("Groups no key assigned:"));
    list_label(qkeys::kNoKeyList)->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));

    auto *sys_label =
        widgets::label(QStringLiteral("Label3"), QStringLiteral("Systems using this System QuickKey:"), this);
    // The last column as wide as this caption needs; the window widens with it.
    const int sys_w = std::max(px(3000), sys_label->sizeHint().width());
    sys_label->setGeometry(px(6180), px(5100 - 240), sys_w, px(240));
    m_systems = widgets::list(QStringLiteral("List1"), this, sys_label->text());
    m_systems->setSortingEnabled(true);
    m_systems->setGeometry(px(6180), px(5100), sys_w, px(1035));
    // The default width 9300 is exactly 6180 + 3000 + 120, so the window only grows when the
    // caption needs more than px(3000).
    if (px(6180) + sys_w + px(120) > width())
        setFixedSize(px(6180) + sys_w + px(120), height());
    sys_label->setBuddy(m_systems);

    auto *note = widgets::label(QStringLiteral("Label4"),
                                QStringLiteral("Use Mouse 'Drag and Drop' to reorganize your systems!"), this);
    note->setFrameShape(QFrame::Box);
    // Up to the buttons, as wide as the text needs.
    note->setGeometry(px(60), px(6300), std::clamp(note->sizeHint().width(), px(4800), px(6180 - 180)), px(330));
    // Both buttons share the row at y 6270; only x differs.
    auto button = [this](const char *name, const QString &caption, int x) { return make_button(name, caption, x, 6270); };
    connect(button("Command1", QStringLiteral("Ok"), 6180), &QPushButton::clicked, this, &QViews::Ok_Click);
    connect(button("Command2", QStringLiteral("Cancel"), 7740), &QPushButton::clicked, this, &QViews::Cancel_Click);

    // m_choices must be filled before choose(0), because choose ignores any entry at or past
    // m_choices.size().
    m_choices = qkeys::qviews_choices(m_st);
    fill_chooser(m_chooser, m_choices, [this](int i) { choose(i); });
    // Entry 0 fails the entry > 0 test in show_datas, so the window opens with every list and the
    // system list empty.
    choose(0);
    forms::register_form(this);
}

QViews::~QViews() = default;

// Out-of-range entries do nothing. The index is set only when it differs, with m_filling raised
// around the change. show_datas runs once either way.
void QViews::choose(int entry)
{
    if (entry < 0 || entry >= m_choices.size())
        return;
    if (m_chooser->currentIndex() != entry) {
        m_filling = true;
        m_chooser->setCurrentIndex(entry);
        m_filling = false;
    }
    show_datas();
}

void QViews::show_datas()
{
    // Lists are emptied first, so entry 0 or a stale index leaves the window blank rather than
    // showing the last key's groups.
    m_lists = {};
    m_systems->clear();
    const int entry = m_chooser->currentIndex();
    if (entry > 0 && entry < m_choices.size()) {
        QStringList names;
        // key_groups also fills names with the systems using this key, which go straight into the
        // sorted system list.
        m_lists = qkeys::key_groups(m_st, m_choices.at(entry).value, &names);
        m_systems->addItems(names);
    }
    show_lists();
}

void QViews::process_new_keys() { qkeys::write_key_groups(m_st, m_lists); }

// The lists are written back before data_changed is set and the dialog accepted; Cancel skips
// both.
void QViews::Ok_Click()
{
    process_new_keys();
    m_st.data_changed = 1;
    accept();
}

void QViews::Cancel_Click() { reject(); }

void run_qviews(AppState &st, QWidget *parent)
{
    // While live_open is set no window is built at all.
    if (st.live_open)
        return;
    QViews w(st, parent);
    w.exec();
}
