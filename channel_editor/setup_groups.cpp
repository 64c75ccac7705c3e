/*
 * Builds and runs the Setup/Enable Groups dialog: a grid of group rows, bulk tools for names and
 * QuickKeys, an EasyFill box and Ok/Cancel. The constructor reads the rows from the image once
 * through groupsetup::load. After that the controls are the only working copy: each tool reads
 * them with rows(), changes the result with a groupsetup function and writes it back with
 * show_rows. Only ok_clicked stores the rows to the image and then informs the host through
 * SetupGroupsHost callbacks, skipping any that are empty.
 */
#include "channel_editor/setup_groups.h"

#include "core/appstate.h"
#include "core/entry_rules.h"
#include "core/group_ops.h"
#include "platform/ui_service.h"
#include "platform/gradient_band.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

using widgets::label;

// Drops the characters a name box doesn't take; keys that type nothing and
// Esc (which closes the dialog) pass.
class NameKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press. A negative code (a key that types nothing) and Esc
    // are let through, as is any code groups::name_key accepts.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const int code = entry::key_code(k->key(), k->modifiers(), k->text());
        return code >= 0 && code != entry::kEsc && !groups::name_key(code);
    }
};

} // namespace

SetupGroupsDialog::SetupGroupsDialog(AppState &state, SetupGroupsHost host, QWidget *parent)
    : QDialog(parent), m_st(state), m_host(std::move(host))
{
    setObjectName(QStringLiteral("banknamen"));
    setWindowTitle(QStringLiteral("Setup/Enable Groups:"));
    setAccessibleName(windowTitle());
    setModal(true);

    // One filter object, owned by the dialog, serves every name box and the EasyFill box.
    auto *filter = new NameKeyFilter(this);
    auto *rows_box = new QGridLayout;
    // The headings repeat for each half at an offset of seven grid columns, the same stride the
    // rows use. The empty heading over the character count is skipped.
    const char *const heads[] = {"Grp:", "Active:", "Name:", "", "Q-key:", "L/O"};
    for (int half = 0; half < 2; ++half)
        for (int h = 0; h < 6; ++h)
            if (*heads[h])
                rows_box->addWidget(new QLabel(QLatin1String(heads[h])), 0, half * 7 + h);
    const QStringList keys = groups::qkey_entries();
    for (int i = 0; i < groupsetup::kRows; ++i) {
        // Ten groups fill each block of seven grid columns. For example, i = 13 gives row 4 and
        // column 7, so group 14 is the fourth row of the second block.
        const int row = i % 10 + 1, col = (i / 10) * 7;
        const QString group = QStringLiteral("Group %1").arg(i + 1);
        auto *number = label(QStringLiteral("Label1_%1").arg(i), QString::number(i + 1));
        m_active[i] = widgets::check(QStringLiteral("Check1_%1").arg(i), group);
        m_active[i]->setAccessibleName(group + QStringLiteral(" Active:"));
        m_name[i] = widgets::edit(QStringLiteral("Text1_%1").arg(i), nullptr, 0, group + QStringLiteral(" Name:"));
        m_name[i]->installEventFilter(filter);
        m_count[i] = label(QStringLiteral("Label2_%1").arg(i), QStringLiteral("0"));
        m_count[i]->setAccessibleName(group + QStringLiteral(" characters"));
        // The label pointer is copied so the lambda captures it rather than the loop index.
        // setText in show_rows also emits textChanged, so the counts follow loaded and
        // tool-changed names too.
        QLabel *count = m_count[i];
        connect(m_name[i], &QLineEdit::textChanged, count,
                [count](const QString &t) { count->setText(QString::number(t.size())); });
        m_qkey[i] = widgets::combo(QStringLiteral("Combo1_%1").arg(i), nullptr, group + QStringLiteral(" Q-key:"));
        m_qkey[i]->addItems(keys);
        m_lockout[i] = widgets::check(QStringLiteral("Check2_%1").arg(i), QString());
        m_lockout[i]->setAccessibleName(group + QStringLiteral(" L/O"));
        rows_box->addWidget(number, row, col);
        rows_box->addWidget(m_active[i], row, col + 1);
        rows_box->addWidget(m_name[i], row, col + 2);
        rows_box->addWidget(m_count[i], row, col + 3);
        rows_box->addWidget(m_qkey[i], row, col + 4);
        rows_box->addWidget(m_lockout[i], row, col + 5);
    }
    // Column 6 is the empty spacer between the two blocks.
    rows_box->setColumnMinimumWidth(6, 16);

    auto *groups_frame = widgets::group(QStringLiteral("Frame1"), QStringLiteral("Groups:"));
    auto *select_all = widgets::dialog_button(QStringLiteral("Command1"), QStringLiteral("Select All"));
    auto *deselect_all = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("DeSelect All"));
    auto *gl = new QVBoxLayout(groups_frame);
    gl->addWidget(select_all);
    gl->addWidget(deselect_all);
    connect(select_all, &QPushButton::clicked, this, &SetupGroupsDialog::select_all_clicked);
    connect(deselect_all, &QPushButton::clicked, this, &SetupGroupsDialog::deselect_all_clicked);

    auto *names_frame = widgets::group(QStringLiteral("Frame2"), QStringLiteral("Names:"));
    auto *clear_names = widgets::dialog_button(QStringLiteral("Command3"), QStringLiteral("Clear All"));
    clear_names->setAccessibleName(QStringLiteral("Names: Clear All"));
    auto *defaults = widgets::dialog_button(QStringLiteral("Command4"), QStringLiteral("Default"));
    auto *justify = widgets::dialog_button(QStringLiteral("Command5"), QStringLiteral("Justify Left"));
    auto *center = widgets::dialog_button(QStringLiteral("Command6"), QStringLiteral("Center"));
    auto *nl = new QVBoxLayout(names_frame);
    for (QPushButton *b : {clear_names, defaults, justify, center})
        nl->addWidget(b);
    connect(clear_names, &QPushButton::clicked, this, &SetupGroupsDialog::clear_names_clicked);
    connect(defaults, &QPushButton::clicked, this, &SetupGroupsDialog::default_names_clicked);
    connect(justify, &QPushButton::clicked, this, &SetupGroupsDialog::justify_clicked);
    connect(center, &QPushButton::clicked, this, &SetupGroupsDialog::center_clicked);

    auto *keys_frame = widgets::group(QStringLiteral("Frame3"), QStringLiteral("QuickKey:"));
    auto *copy_in = widgets::dialog_button(QStringLiteral("Command7"), QStringLiteral("Copy In Name"));
    auto *clear_keys = widgets::dialog_button(QStringLiteral("Command8"), QStringLiteral("Clear All"));
    clear_keys->setAccessibleName(QStringLiteral("QuickKey: Clear All"));
    auto *kl = new QVBoxLayout(keys_frame);
    kl->addWidget(copy_in);
    kl->addWidget(clear_keys);
    connect(copy_in, &QPushButton::clicked, this, &SetupGroupsDialog::copy_in_name_clicked);
    connect(clear_keys, &QPushButton::clicked, this, &SetupGroupsDialog::clear_keys_clicked);

    auto *fill_frame = widgets::group(QStringLiteral("Frame4"), QStringLiteral("EasyFill Name:"));
    m_fill = widgets::edit(QStringLiteral("Text2"), nullptr, 0, QStringLiteral("EasyFill Name:"));
    m_fill->installEventFilter(filter);
    m_fill_count = label(QStringLiteral("Label3"), QStringLiteral("0"));
    m_fill_count->setAccessibleName(QStringLiteral("EasyFill Name: characters"));
    connect(m_fill, &QLineEdit::textChanged, m_fill_count,
            [this](const QString &t) { m_fill_count->setText(QString::number(t.size())); });
    m_series = widgets::check(QStringLiteral("Check3"), QStringLiteral("Fill Series"));
    auto *go = widgets::dialog_button(QStringLiteral("Command9"), QStringLiteral("Go"));
    connect(go, &QPushButton::clicked, this, &SetupGroupsDialog::go_clicked);
    auto *fl = new QGridLayout(fill_frame);
    fl->addWidget(m_fill, 0, 0);
    fl->addWidget(m_fill_count, 0, 1);
    fl->addWidget(m_series, 1, 0);
    fl->addWidget(go, 1, 1);

    auto *ok = widgets::dialog_button(QStringLiteral("Command10"), QStringLiteral("Ok"));
    auto *cancel = widgets::dialog_button(QStringLiteral("Command11"), QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &SetupGroupsDialog::ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &SetupGroupsDialog::cancel_clicked);

    auto *tools = new QHBoxLayout;
    tools->addWidget(groups_frame);
    tools->addWidget(names_frame);
    tools->addWidget(keys_frame);
    tools->addWidget(fill_frame);
    tools->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *top = new QVBoxLayout(this);
    top->addLayout(rows_box);
    top->addLayout(tools);
    top->addLayout(bottom);

    // Captions and visibility are gathered per group index from the host; a missing callback
    // yields an empty caption or false.
    QStringList captions;
    std::vector<bool> visible;
    for (int i = 0; i < groupsetup::kRows; ++i) {
        captions << (m_host.tab_caption ? m_host.tab_caption(i) : QString());
        visible.push_back(m_host.tab_visible && m_host.tab_visible(i));
    }
    show_rows(groupsetup::load(m_st.image, m_st.cur_syst, captions, visible));

    adjustSize();
    // Centering happens after adjustSize so that rect() has the final size. Without a primary
    // screen the dialog stays where it was placed.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool SetupGroupsDialog::may_open(const AppState &state) { return state.syst_class != 2 && !state.live_open; }

bool SetupGroupsDialog::run(AppState &state, SetupGroupsHost host, QWidget *parent)
{
    if (!may_open(state))
        return false;
    // The exec() result is ignored, so run returns true whether the user pressed Ok or Cancel.
    SetupGroupsDialog d(state, std::move(host), parent);
    d.exec();
    return true;
}

groupsetup::Rows SetupGroupsDialog::rows() const
{
    groupsetup::Rows rows;
    for (int i = 0; i < groupsetup::kRows; ++i) {
        auto &r = rows[static_cast<size_t>(i)];
        r.active = m_active[i]->isChecked();
        r.name = m_name[i]->text();
        // currentIndex() is -1 when nothing is selected, and that is stored as 0.
        r.qkey = qMax(0, m_qkey[i]->currentIndex());
        r.lockout = m_lockout[i]->isChecked();
    }
    return rows;
}

void SetupGroupsDialog::show_rows(const groupsetup::Rows &rows)
{
    for (int i = 0; i < groupsetup::kRows; ++i) {
        const auto &r = rows[static_cast<size_t>(i)];
        m_active[i]->setChecked(r.active);
        m_name[i]->setText(r.name);
        m_qkey[i]->setCurrentIndex(r.qkey);
        m_lockout[i]->setChecked(r.lockout);
    }
}

// The round trip through the controls keeps whatever the user has typed and lets tools build on
// each other. Because the parameter is a plain function pointer, the lambdas passed in must
// capture nothing.
void SetupGroupsDialog::apply(void (*op)(groupsetup::Rows &))
{
    groupsetup::Rows r = rows();
    op(r);
    show_rows(r);
}

void SetupGroupsDialog::select_all_clicked()
{
    apply([](groupsetup::Rows &r) { groupsetup::set_all_active(r, true); });
}

void SetupGroupsDialog::deselect_all_clicked()
{
    apply([](groupsetup::Rows &r) { groupsetup::set_all_active(r, false); });
}

void SetupGroupsDialog::clear_names_clicked() { apply(&groupsetup::clear_names); }
void SetupGroupsDialog::default_names_clicked() { apply(&groupsetup::default_names); }
void SetupGroupsDialog::justify_clicked() { apply(&groupsetup::justify_names); }
void SetupGroupsDialog::center_clicked() { apply(&groupsetup::center_names); }
void SetupGroupsDialog::copy_in_name_clicked() { apply(&groupsetup::copy_keys_in_names); }
void SetupGroupsDialog::clear_keys_clicked() { apply(&groupsetup::clear_keys); }

void SetupGroupsDialog::go_clicked()
{
    // This uses its own round trip instead of apply because easy_fill also needs the fill text and
    // the series flag.
    groupsetup::Rows r = rows();
    groupsetup::easy_fill(r, m_fill->text(), m_series->isChecked());
    show_rows(r);
}

void SetupGroupsDialog::ok_clicked()
{
    // The image is written first; store's notice, captions, visibility and active count then drive
    // the host updates in this order.
    const groupsetup::Stored s = groupsetup::store(rows(), m_st.image, m_st.cur_syst);
    if (!s.notice.isEmpty())
        ui::msgbox(s.notice);
    for (int i = 0; i < groupsetup::kRows; ++i)
        if (m_host.set_tab)
            m_host.set_tab(i, s.captions[static_cast<size_t>(i)], s.visible[static_cast<size_t>(i)]);
    if (m_host.groupie)
        m_host.groupie(s.active_count);
    if (m_host.build_group_nodes)
        m_host.build_group_nodes();
    // The changed mark is set on every Ok, even when no row differs from what was loaded.
    m_st.data_changed = 1;
    if (m_host.start_refresh_timer)
        m_host.start_refresh_timer();
    accept();
}

// Nothing was written before Ok, so rejecting discards every edit.
void SetupGroupsDialog::cancel_clicked() { reject(); }

void SetupGroupsDialog::paintEvent(QPaintEvent *event)
{
    // The base paint runs first so the band is drawn over it.
    QDialog::paintEvent(event);
    paint_cyan_band(this);
}
