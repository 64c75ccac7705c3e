// The race car panel: shown instead of the tab strip and the group bar for a
// race system. The car records in the image are the truth; the panel is
// refilled at each car switch and stored back only after a user edit.
#include "channel_editor/form_freq.h"

#include "core/appstate.h"
#include "core/entry_rules.h"
#include "core/group_ops.h"
#include "core/image_fields.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

// Enter stores the panel; the driver box also refuses what the files can't hold.
class CarKeys : public QObject
{
public:
    // The parent is the edit box being filtered, so Qt deletes the filter together with that box.
    // filter_names turns on the check of each typed key against groups::name_key.
    CarKeys(QObject *parent, bool filter_names, std::function<void()> on_enter)
        : QObject(parent), m_filter(filter_names), m_on_enter(std::move(on_enter))
    {
    }

protected:
    // Enter or Return calls the stored callback and is swallowed. Other key presses pass unless
    // name filtering is on and the key is rejected. Every other event goes to the base class.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                m_on_enter();
                return true;
            }
            // Returning true drops the key, so the character never reaches the box. key_code turns
            // Qt's key, modifiers and text into the code that name_key judges.
            if (m_filter && !groups::name_key(entry::key_code(k->key(), k->modifiers(), k->text())))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_filter;
    std::function<void()> m_on_enter;
};

// The label is made the edit's buddy, so its mnemonic moves focus to the edit. Label and edit go
// into the layout in that order, and the caption doubles as the edit's accessible text.
QLineEdit *add_edit(QWidget *parent, QHBoxLayout *l, const QString &name, const QString &caption, int max_len)
{
    auto *label = new QLabel(caption, parent);
    auto *e = widgets::edit(name, parent, max_len, caption);
    label->setBuddy(e);
    l->addWidget(label);
    l->addWidget(e);
    return e;
}

} // namespace

// Builds one horizontal row: number, driver, read-only text, lockout, quick key, the five buttons,
// then a stretch. It wires the edit tracking so that only user actions set m_car_edited.
void FormFreq::build_car_panel()
{
    auto *l = new QHBoxLayout(m_car_panel);
    l->setContentsMargins(4, 0, 4, 0);
    m_car_number = add_edit(m_car_panel, l, QStringLiteral("car_number"), QStringLiteral("Car #:"), 3);
    m_car_driver = add_edit(m_car_panel, l, QStringLiteral("car_driver"), QStringLiteral("Driver:"), 12);
    // Read-only: only showcar and race_opslaan2 set this box, and each change is split back into
    // number and driver by the handler near the end.
    m_car_text = add_edit(m_car_panel, l, QStringLiteral("car_text"), QStringLiteral("Text:"), 32767);
    m_car_text->setReadOnly(true);
    m_car_lockout = widgets::check(QStringLiteral("car_lockout"), QStringLiteral("LockOut:"), m_car_panel);
    l->addWidget(m_car_lockout);
    auto *qk_label = new QLabel(QStringLiteral("QuickKey:"), m_car_panel);
    m_car_qkey = widgets::combo(QStringLiteral("car_qkey"), m_car_panel, QStringLiteral("QuickKey:"));
    // The quick key entries come from groups::qkey_entries. showcar and race_opslaan2 use their
    // index as the stored quick key value.
    m_car_qkey->addItems(groups::qkey_entries());
    qk_label->setBuddy(m_car_qkey);
    l->addWidget(qk_label);
    l->addWidget(m_car_qkey);

    auto button = [&](const QString &name, const QString &caption, const QString &text,
                      std::function<void()> slot) {
        auto *b = widgets::button(name, text, m_car_panel);
        b->setAccessibleName(caption);
        b->setToolTip(caption);
        connect(b, &QPushButton::clicked, this, std::move(slot));
        l->addWidget(b);
    };
    button(QStringLiteral("car_add"), QStringLiteral("Add Car"), QStringLiteral("Add Car"), [this] { add_car(); });
    button(QStringLiteral("car_delete"), QStringLiteral("Delete Car"), QStringLiteral("Delete Car"),
           [this] { delete_car(); });
    // Sorting goes through the shared sorteercar with column 4, which first stores a pending car
    // edit.
    button(QStringLiteral("car_sort"), QStringLiteral("Sort Car#"), QStringLiteral("Sort Car#"),
           [this] { sorteercar(4); });
    // Previous and next are shown as arrow glyphs only. The caption gives them their accessible
    // name and tooltip.
    button(QStringLiteral("car_prev"), QStringLiteral("Goto Previous Car"), QString(QChar(0x25C0)),
           [this] { step_car(-1); });
    button(QStringLiteral("car_next"), QStringLiteral("Goto Next Car"), QString(QChar(0x25B6)),
           [this] { step_car(1); });
    l->addStretch();

    // Only what the user does marks the panel edited; filling it does not.
    auto edited = [this] { m_car_edited = 1; };
    // textEdited fires only for typing, not for setText, so filling the panel leaves m_car_edited
    // alone.
    connect(m_car_number, &QLineEdit::textEdited, this, edited);
    connect(m_car_driver, &QLineEdit::textEdited, this, edited);
    // toggled also fires for setChecked in showcar, so m_car_filling keeps the fill from counting
    // as an edit.
    connect(m_car_lockout, &QCheckBox::toggled, this, [this, edited] {
        if (!m_car_filling)
            edited();
    });
    // activated fires only on a user choice, not on setCurrentIndex.
    connect(m_car_qkey, qOverload<int>(&QComboBox::activated), this, edited);
    // Enter in the number or the driver box stores the panel into the current system (slot 0).
    // Only the driver box filters characters.
    m_car_number->installEventFilter(new CarKeys(m_car_number, false, [this] { race_opslaan2(0); }));
    m_car_driver->installEventFilter(new CarKeys(m_car_driver, true, [this] { race_opslaan2(0); }));
    // textChanged fires for setText too. Each time showcar or race_opslaan2 writes the text box,
    // number and driver are rewritten from split_car_text.
    connect(m_car_text, &QLineEdit::textChanged, this, [this](const QString &text) {
        groups::CarPanel p;
        p.text = text;
        groups::split_car_text(p);
        m_car_number->setText(p.car);
        m_car_driver->setText(p.driver);
    });
}

// Car records are numbered from 1, hence cur_group + 1. The panel is filled from the record in the
// image, and the edit flag is cleared last.
void FormFreq::showcar()
{
    const groups::CarPanel p = groups::car_panel(m_st.image, m_st.cur_syst, m_st.cur_group + 1);
    m_car_text->setText(p.text);
    // The text box fills number and driver only when it changes; a car with
    // the same name as the last one still needs them.
    m_car_number->setText(p.car);
    m_car_driver->setText(p.driver);
    // The guard must be set around setChecked only. toggled is the one signal here that fires on a
    // programmatic change and is still counted as an edit.
    m_car_filling = true;
    m_car_lockout->setChecked(p.lockout);
    m_car_filling = false;
    // A stored quick key outside the combo's range shows entry 0 instead of leaving the combo
    // unset.
    m_car_qkey->setCurrentIndex(p.qkey >= 0 && p.qkey < m_car_qkey->count() ? p.qkey : 0);
    // Cleared so that a later car switch without user edits stores nothing back.
    m_car_edited = 0;
}

// Stores the panel only after a user edit. Slot 0 means the current system, any other value names
// the system. The record is always the current tab's.
void FormFreq::race_opslaan2(int slot)
{
    if (m_car_edited != 1)
        return;
    // The flag is cleared before the checks below, so an edit that can't be stored is dropped
    // rather than kept for a later call.
    m_car_edited = 0;
    const int sys = slot == 0 ? m_st.cur_syst : slot;
    const int tab = m_st.cur_group;
    if (!live_system(sys) || tab < 0 || tab >= kGridCount)
        return;
    groups::CarPanel p;
    p.car = m_car_number->text();
    p.driver = m_car_driver->text();
    p.lockout = m_car_lockout->isChecked();
    // currentIndex is -1 with no selection, and that is stored as 0.
    p.qkey = qMax(0, m_car_qkey->currentIndex());
    // The store returns the car's name. Setting it into the text box also re-splits number and
    // driver, and the same name goes to the tab and the host's tree node.
    const QString name = groups::race_opslaan2(m_st.image, sys, tab + 1, p);
    m_car_text->setText(name);
    // The range check above allows tabs up to kGridCount, but only tabs below kTabCount have a
    // caption to set.
    if (tab < kTabCount)
        m_tabs->setTabText(tab, name);
    if (m_host.group_node_text)
        m_host.group_node_text(sys, tab + 1, name);
    // A stored car is unsaved work of its system.
    m_st.image.sys_modified[sys] = 1;
}

// Stores a pending edit, then takes the first tab whose group record is unused. With tabs 0 and 1
// in use and tab 2 free, tab is 2 and record 3 is created. With no free tab nothing happens.
void FormFreq::add_car()
{
    const int sys = m_st.cur_syst;
    if (!live_system(sys))
        return;
    race_opslaan2(0);
    // Only cars with a tab can be shown here.
    int tab = -1;
    for (int t = 0; t < kTabCount && tab < 0; ++t)
        if (!group_in_use(m_st.image.groupdata[sys][t + 1]))
            tab = t;
    if (tab < 0)
        return;
    groups::add_car(m_st.image, sys, tab + 1);
    // The caption is set here directly rather than read back from the new record.
    m_tabs->setTabText(tab, QStringLiteral("001 New Car"));
    set_tab_visible(tab, true);
    if (m_host.build_group_nodes)
        m_host.build_group_nodes(sys);
    mark_modified();
    // The tab switch is followed by an explicit SSTab1_Click and showcar, so the grid and the
    // panel both show the new car.
    m_tabs->setCurrentIndex(tab);
    SSTab1_Click(tab);
    showcar();
}

// Clearing m_car_edited before the delete keeps the removed car's panel from being stored back by
// a later switch.
void FormFreq::delete_car()
{
    const int sys = m_st.cur_syst;
    const int tab = m_st.cur_group;
    if (!live_system(sys) || tab < 0 || tab >= kTabCount)
        return;
    if (!groups::confirm_delete_car(ui::dialog_prompts()))
        return;
    m_car_edited = 0;
    groups::delete_car(m_st.image, sys, tab + 1);
    set_tab_visible(tab, false);
    if (m_host.build_group_nodes)
        m_host.build_group_nodes(sys);
    mark_modified();
    // The switch to tab 0 is made quietly, and SSTab1_Click(0) is then called by hand, so the
    // switch runs exactly once, after the delete.
    m_tabs_quiet = true;
    m_tabs->setCurrentIndex(0);
    m_tabs_quiet = false;
    SSTab1_Click(0);
    showcar();
}

// A pending edit is stored first. Then groups::step_car picks the next tab in the given direction
// from the tabs' visibility. A negative result leaves the current car shown.
void FormFreq::step_car(int direction)
{
    race_opslaan2(0);
    std::vector<bool> visible;
    for (int t = 0; t < kTabCount; ++t)
        visible.push_back(m_tabs->isTabVisible(t));
    const int next = groups::step_car(visible, m_st.cur_group, direction);
    if (next < 0)
        return;
    m_tabs->setCurrentIndex(next);
    SSTab1_Click(next);
}
