/*
 * QView shows, in the eleven lists of QkeyOverviewBase, either the QuickKey pages of all systems
 * or the group keys of one system. Chooser entry 0 is the systems view, paged by ten radio
 * buttons, and each later entry's value names the slot whose groups are shown. Every switch of
 * entry or page first writes the shown lists back into the state with write_back, then reloads
 * m_lists from the qkeys functions and redraws. Because of this, what was written back on a switch
 * stays in the state even when Cancel closes the window. Ok writes back and sets data_changed, and
 * Print writes back and prints the shown view.
 */
#include "system_editor/qview.h"

#include "channel_editor/print_job.h"
#include "platform/printer.h"
#include "core/appstate.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"

#include <QComboBox>
#include <algorithm>
#include <QFont>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Lists 0..8 in three rows of three, list 9 beside the last row, list 10 (no key) at the right.
constexpr int kListX[3] = {60, 2340, 4620};
// List i sits at kListX[i % 3], kListY[i / 3]; for example, list 5 is at (4620, 3300) twips.
constexpr int kListY[3] = {1080, 3300, 5520};

qkeys::PrintMetrics metrics_of(QPrinter &printer)
{
    qkeys::PrintMetrics m;
    const QRectF full = printer.pageLayout().fullRect(QPageLayout::Point);
    // Points times 20 gives twips; for example, a page 595 pt wide becomes 11900.
    m.page_width = static_cast<int>(full.width() * 20);
    m.page_height = static_cast<int>(full.height() * 20);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    const QFontMetricsF fm(font, &printer);
    // The line height is converted from device pixels to twips; for example, 50 px at 600 dpi
    // gives 120. It is never less than 1, and with a resolution of 0 the default of PrintMetrics
    // is kept.
    if (printer.resolution() > 0)
        m.line_height = std::max(1, static_cast<int>(fm.lineSpacing() * 1440.0 / printer.resolution()));
    return m;
}

} // namespace

QView::QView(AppState &state, int qview_single, QWidget *parent) : QkeyOverviewBase(state, parent)
{
    setObjectName(QStringLiteral("qview"));
    setWindowTitle(QStringLiteral("QuickKey Layout Viewer And Editor:"));
    setAccessibleName(windowTitle());
    // 9240 x 8460 twips gives 616 x 564 px before any widening below.
    setFixedSize(px(9240), px(8460));
    m_ramp_from = 0.5;
    m_ramp_down = true;

    auto *select = widgets::label(QStringLiteral("Label2"), QStringLiteral("Select:"), this);
    select->setGeometry(px(60), px(150), px(700), px(255));
    m_chooser = widgets::combo(QStringLiteral("Combo1"), this, QStringLiteral("Select:"));
    m_chooser->setGeometry(px(780), px(90), px(5000), px(330));
    select->setBuddy(m_chooser);
    auto *rule1 = widgets::frame(QStringLiteral("Line1"), this);
    rule1->setFrameShape(QFrame::HLine);
    rule1->setGeometry(px(60), px(30), px(9060), px(30));
    auto *rule2 = widgets::frame(QStringLiteral("Line2"), this);
    rule2->setFrameShape(QFrame::HLine);
    rule2->setGeometry(px(60), px(450), px(9060), px(30));

    // The range options side by side, each at least as wide as its caption
    // needs; the window widens when the row does not fit it.
    int next_x = px(60);
    for (int p = 0; p < 10; ++p) {
        // The captions run "0 - 9", "10 - 19" and so on up to "90 - 99".
        auto *b = widgets::radio(QStringLiteral("Option1_%1").arg(p),
                                 QString::number(10 * p) + QStringLiteral(" - ") + QString::number(10 * p + 9), this);
        b->setAccessibleName(b->text());
        // Each button is at least 60 px wide, or wider when its caption needs more.
        const int w = std::max(px(900), b->sizeHint().width());
        b->setGeometry(next_x, px(510), w, std::max(px(255), b->sizeHint().height()));
        next_x += w;
        m_pages[static_cast<size_t>(p)] = b;
    }
    if (next_x + px(60) > width()) {
        // The window widens to keep a 4 px margin after the last button, and both rules stretch
        // with it.
        setFixedSize(next_x + px(60), height());
        rule1->resize(width() - px(120), rule1->height());
        rule2->resize(width() - px(120), rule2->height());
    }
    // Page 0 is checked before the toggled connections exist, so construction does not run
    // choose_page.
    m_pages[0]->setChecked(true);
    for (int p = 0; p < 10; ++p)
        connect(m_pages[static_cast<size_t>(p)], &QRadioButton::toggled, this, [this, p](bool on) {
            // toggled also fires for the button being turned off; only the one turned on switches
            // the page.
            if (on)
                choose_page(p);
        });

    for (int i = 0; i < 9; ++i)
        make_list(i, kListX[i % 3], kListY[i / 3], 2175, 1875, QStringLiteral("QuickKey:") + QString::number(i));
    make_list(9, 6960, 5520, 2175, 1875, QStringLiteral("QuickKey:9"));
    // The no-key list is 4035 twips tall, reaching from the first row down to the second row's
    // lists.
    make_list(qkeys::kNoKeyList, 6960, 1080, 2175, 4035, QStringLiteral("No Key Assigned:"));

    auto *note = widgets::label(QStringLiteral("Label3"),
                                QStringLiteral("Use Mouse 'Drag and Drop' to reorganize your systems!"), this);
    note->setStyleSheet(QStringLiteral("color: blue;"));
    // Beside the buttons, on two lines when one does not hold it.
    note->setWordWrap(true);
    // The height fits the wrapped text but is never less than 20 px.
    note->setGeometry(px(60), px(7500), px(4800), std::max(px(300), note->heightForWidth(px(4800))));
    // All three buttons share y = 7500 and differ only in x.
    auto button = [this](const char *name, const QString &caption, int x) { return make_button(name, caption, x, 7500); };
    connect(button("Command3", QStringLiteral("Print"), 4950), &QPushButton::clicked, this, &QView::Print_Click);
    connect(button("Command2", QStringLiteral("Cancel"), 6360), &QPushButton::clicked, this, &QView::Cancel_Click);
    connect(button("Command1", QStringLiteral("Ok"), 7770), &QPushButton::clicked, this, &QView::Ok_Click);

    // Loading: page 0 of the all-systems view, or the groups of the current system.
    m_choices = qkeys::qview_choices(m_st);
    fill_chooser(m_chooser, m_choices, [this](int i) { choose(i); });
    // The window opens on page 0 of the systems view.
    choose(0);
    if (qview_single == 1) {
        for (int i = 1; i < m_choices.size(); ++i) {
            // The search starts at entry 1. If no entry matches cur_syst, the systems view stays
            // shown, but the chooser is hidden all the same.
            if (m_choices.at(i).value == m_st.cur_syst) {
                // m_filling keeps the chooser handler from calling choose a second time.
                m_filling = true;
                m_chooser->setCurrentIndex(i);
                m_filling = false;
                choose(i);
                break;
            }
        }
        m_chooser->hide();
        select->hide();
        rule1->hide();
        rule2->hide();
    }
    forms::register_form(this);
}

QView::~QView() = default;

void QView::set_pages_visible(bool on)
{
    for (QRadioButton *b : m_pages)
        b->setVisible(on);
}

void QView::label_system_lists()
{
    for (int i = 0; i < 10; ++i) {
        // For example, page 3 gives list 4 the caption "QuickKey:34".
        const QString t = QStringLiteral("QuickKey:") + QString::number(10 * m_page + i);
        list_label(i)->setText(t);
        list(i)->setAccessibleName(t);
    }
}

void QView::label_group_lists()
{
    for (int i = 0; i < 10; ++i) {
        // Lists 0 to 8 read "1" to "9", and list 9 reads " 0".
        const QString t = QStringLiteral("Group QuickKey:") + (i < 9 ? QString::number(i + 1) : QStringLiteral(" 0"));
        list_label(i)->setText(t);
        list(i)->setAccessibleName(t);
    }
}

void QView::write_back()
{
    // m_shown picks the destination: 0 writes the current systems page, and any other value writes
    // the groups of m_group_slot.
    if (m_shown == 0)
        process_new_keys();
    else
        process_new_keysg();
}

void QView::choose(int entry)
{
    if (entry < 0 || entry >= m_choices.size())
        return;
    // The write-back happens before m_shown and m_group_slot change, so the old view is stored in
    // its own place.
    write_back();
    m_shown = entry;
    m_group_slot = m_choices.at(entry).value;
    // The combo is kept in step without its handler running choose again.
    if (m_chooser->currentIndex() != entry) {
        m_filling = true;
        m_chooser->setCurrentIndex(entry);
        m_filling = false;
    }
    if (entry == 0) {
        set_pages_visible(true);
        label_system_lists();
        show_datas();
    } else {
        set_pages_visible(false);
        label_group_lists();
        show_datag(m_group_slot);
    }
}

void QView::choose_page(int p)
{
    if (p < 0 || p > 9)
        return;
    // The page being left is written back before m_page changes. Since the page buttons are hidden
    // outside entry 0, this runs only on the systems view.
    process_new_keys();
    m_page = p;
    // When this is called directly rather than from a toggle, the matching button is checked here;
    // setChecked on an already-checked button does not toggle it again.
    m_pages[static_cast<size_t>(p)]->setChecked(true);
    label_system_lists();
    show_datas();
}

void QView::show_datas()
{
    m_lists = qkeys::systems_page(m_st, m_page);
    show_lists();
}

void QView::show_datag(int slot)
{
    m_lists = qkeys::system_groups(m_st, slot);
    show_lists();
}

void QView::process_new_keys() { qkeys::write_systems_page(m_st, m_page, m_lists); }

void QView::process_new_keysg() { qkeys::write_system_groups(m_st, m_group_slot, m_lists); }

void QView::Ok_Click()
{
    write_back();
    // data_changed is set on every Ok, whether or not anything moved.
    m_st.data_changed = 1;
    accept();
}

void QView::Cancel_Click() { reject(); }

void QView::Print_Click()
{
    write_back();
    QString missing;
    // make_printer, when set, replaces the default printer. The default path may fill missing with
    // a message.
    std::unique_ptr<QPrinter> printer = make_printer ? make_printer() : printing::default_printer(&missing);
    if (!printer) {
        // When there is no printer and missing is empty, the print ends without a message.
        if (!missing.isEmpty())
            ui::msgbox(missing, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
        return;
    }
    const qkeys::PrintMetrics m = metrics_of(*printer);
    const QString date = QLocale::system().toString(timing::now().date(), QLocale::ShortFormat);
    // The groups print receives the chooser caption of the shown entry and the current m_lists,
    // which write_back has just stored.
    const PrintDocument doc = m_shown == 0 ? qkeys::systems_print(m_st, date, m)
                                           : qkeys::groups_print(m_st, m_group_slot, m_choices.at(m_shown).text, m_lists, date, m);
    // A print that fails is not reported: the view stays as it is.
    paint_document(doc, *printer);
}

bool run_qview(AppState &st, QWidget *parent, int qview_single)
{
    // When live_open is set, the function returns false without opening the window; otherwise it
    // returns true after the dialog closes, whichever button closed it.
    if (st.live_open)
        return false;
    QView w(st, qview_single, parent);
    w.exec();
    return true;
}
