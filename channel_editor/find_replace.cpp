/*
 * A modeless dialog that stays on top of other windows, searches one column of every group grid in
 * the channel editor, and replaces text in the current group's grid. open() reuses the single
 * window registered as "find", so the editor's Find and Replace commands share it. The two radio
 * options choose whether searches use column 1 or column 2. The Find button marks hits across all
 * grids through findrep::find_all. Enter in the find box steps through hits in the current group,
 * using a FindNext that is kept between presses. Closing the window clears the marks from every
 * grid.
 */
#include "channel_editor/find_replace.h"

#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/grid.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

FindWindow::FindWindow(AppState &state, FormFreq &editor, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_st(state), m_editor(editor)
{
    setObjectName(QStringLiteral("find"));
    setWindowTitle(QStringLiteral("Find Data In Groups:"));
    setAccessibleName(windowTitle());
    // The window is deleted when it closes rather than being hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    forms::register_form(this);

    m_freq = widgets::radio(QStringLiteral("Option1"), QString());
    m_freq->setChecked(true);
    // This runs before m_name exists, which is fine because update_caption only uses m_freq.
    update_caption();
    m_name = widgets::radio(QStringLiteral("Option2"), QStringLiteral("Name"));
    m_find = widgets::edit(QStringLiteral("find_text"), nullptr, 0, QStringLiteral("Find:"));
    // Lets eventFilter turn Return or Enter in the find box into find_next instead of passing the
    // key on.
    m_find->installEventFilter(this);
    auto *find = widgets::dialog_button(QStringLiteral("find_button"), QStringLiteral("Find"));
    m_replace = widgets::edit(QStringLiteral("replace_text"), nullptr, 0, QStringLiteral("Replace:"));
    auto *replace = widgets::dialog_button(QStringLiteral("replace_button"), QStringLiteral("Replace"));

    auto *top = new QGridLayout;
    top->addWidget(m_freq, 0, 0);
    top->addWidget(m_name, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Find:")), 1, 0);
    top->addWidget(m_find, 1, 1);
    top->addWidget(find, 1, 2);
    m_replace_part = widgets::frame(QStringLiteral("replace_part"));
    auto *rl = new QHBoxLayout(m_replace_part);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(new QLabel(QStringLiteral("Replace:")));
    rl->addWidget(m_replace, 1);
    rl->addWidget(replace);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(m_replace_part);
    outer->addStretch(1);

    connect(find, &QPushButton::clicked, this, &FindWindow::find_clicked);
    connect(replace, &QPushButton::clicked, this, &FindWindow::replace_clicked);
}

FindWindow *FindWindow::open(AppState &state, FormFreq &editor, bool find_only, QWidget *parent)
{
    // An existing window is reused with its find text, replace text and column choice left as they
    // were.
    auto *w = qobject_cast<FindWindow *>(forms::find_form(QStringLiteral("find")));
    const bool fresh = !w;
    if (fresh)
        w = new FindWindow(state, editor, parent);
    // Only a find-only request changes the compact state. Replace leaves a reused window as it is,
    // and a new window starts with the replace part shown.
    if (find_only)
        w->set_compact(true);
    // The caption is refreshed on every open because the system kind in AppState can change while
    // the window lives.
    w->update_caption();
    w->show();
    // Centring needs the window's shown size, so it comes after show(). A reused window stays
    // where it was.
    if (fresh) {
        // Centred on the screen.
        if (QScreen *s = w->screen())
            w->move(s->availableGeometry().center() - w->rect().center());
    }
    w->raise();
    w->activateWindow();
    return w;
}

void FindWindow::update_caption()
{
    // syst_class 1 captions the column option "Trunk Id"; any other value gives "Frequency/ID".
    m_freq->setText(m_st.syst_class == 1 ? QStringLiteral("Trunk Id") : QStringLiteral("Frequency/ID"));
    m_freq->setAccessibleName(m_freq->text());
}

bool FindWindow::compact() const { return m_replace_part->isHidden(); }

void FindWindow::set_compact(bool on)
{
    m_replace_part->setVisible(!on);
    // Resizes the dialog to fit whether or not the replace row is present.
    adjustSize();
}

// The searched grid column is 2 when the name option is checked, otherwise 1.
int FindWindow::searched_column() const { return m_name->isChecked() ? 2 : 1; }

std::vector<Grid *> FindWindow::grids() const
{
    std::vector<Grid *> out;
    // Returns one pointer per editor tab, in tab order. The grids stay owned by the editor.
    for (int g = 0; g < FormFreq::kTabCount; ++g)
        out.push_back(&m_editor.memtabel(g));
    return out;
}

void FindWindow::find_clicked()
{
    const QString text = m_find->text();
    const int hits = findrep::find_all(grids(), searched_column(), text);
    // An empty search text never produces the message, even when nothing is marked.
    if (!text.isEmpty() && hits == 0)
        ui::msgbox(QStringLiteral("Nothing Found"), ui::Buttons::Ok, ui::Icon::None, QString(), this);
}

void FindWindow::find_next()
{
    const int group = m_st.cur_group;
    // A cur_group outside 0..kTabCount-1 has no grid to search, so the step is skipped.
    if (group < 0 || group >= FormFreq::kTabCount)
        return;
    m_next.step(m_editor.memtabel(group), searched_column(), m_find->text());
}

void FindWindow::replace_clicked()
{
    const int group = m_st.cur_group;
    // Replace works only inside the current group's grid, never across all groups.
    if (group < 0 || group >= FormFreq::kTabCount)
        return;
    // The wait cursor covers the whole replace_all run and is restored straight after.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    findrep::replace_all(m_editor.memtabel(group), searched_column(), m_find->text(), m_replace->text());
    QApplication::restoreOverrideCursor();
}

bool FindWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_find && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            find_next();
            // Returning true stops the key here, so neither the line edit nor the dialog handles
            // it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindWindow::closeEvent(QCloseEvent *event)
{
    // find_all may have marked hits in any grid, so all grids are cleared, not just the current
    // one.
    findrep::clear_marks(grids());
    event->accept();
}
