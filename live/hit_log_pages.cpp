/*
 * Builds the hit logger's three tab pages (history grid, log settings, emergency lists) inside
 * pages supplied by the caller, and wires their controls to a HitLogger, an emergency::Watch and
 * the LivePoll link. The constructor builds every widget. load() must come after it because it
 * fills those widgets: column widths, the history, the emergency lists and, in the pro edition
 * only, the logger options. closing() writes the same things back and turns file logging off. The
 * feed methods hand the live display and hit data to the logger, and let the watch queue volume
 * commands on the link when an emergency hit starts or ends.
 */
#include "live/hit_log_pages.h"
#include "platform/twips.h"

#include "core/appstate.h"
#include "live/live_controls.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "scanner_link/live_poll.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>


namespace {

// Width of column 0 in twips: load() never reads a stored value for it and closing() never saves
// one.
constexpr int kTypeColumnTwips = 500;
// Fallback stored width per column in twips; load() skips entry 0 because column 0 always uses
// kTypeColumnTwips.
const int kDefaultWidths[hitlog::kCols] = {500, 2000, 1000, 900, 900, 900, 1300, 1200, 1200, 1200};

// The text form of a check box state; load()'s flag() treats only "1" as ticked, so this
// round-trips with it.
QString bit(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The pixels a cell needs to show `text` whole: the item's text margins
// each side and the grid line.
int cell_width(const QTableView *view, const QString &text)
{
    // The style's focus frame margin plus one pixel is used on each side of the text, and one more
    // pixel is added for the grid line.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return view->fontMetrics().horizontalAdvance(text) + 2 * margin + 1;
}

// Shows the resume counter on a double-click of a label of the resume line.
class CounterPeek : public QObject
{
public:
    // The counter label is not owned here; the filter itself is owned by `parent`.
    CounterPeek(QLabel *counter, QObject *parent) : QObject(parent), m_counter(counter) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Any watched widget shows the counter on a double-click; nothing hides it again until the
        // pages are rebuilt.
        if (event->type() == QEvent::MouseButtonDblClick)
            m_counter->show();
        // The base result is returned, so the double-click still reaches the watched widget.
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *m_counter;
};

} // namespace

HitLogPages::HitLogPages(AppState &state, LivePoll &link, QWidget *history_page, QWidget *settings_page,
                         QWidget *emergency_page, QObject *parent)
    : QObject(parent), m_st(state), m_link(link), m_parent_window(history_page->window())
{
    // The logger is created before the pages so that the connections made while building them can
    // reach it; it works on m_history by reference.
    m_logger = new HitLogger(m_history, this);
    // Default event log file; load() may replace it with the stored path, and the "..." button may
    // replace it later.
    m_log_path = QDir(m_st.dirs.userdata_dir).filePath(QStringLiteral("log.csv"));
    build_history(history_page);
    build_settings(settings_page);
    build_emergency(emergency_page);

    connect(m_logger, &HitLogger::key, this, &HitLogPages::key);
    connect(m_logger, &HitLogger::hit_busy_hidden, this, &HitLogPages::hit_busy_hidden);
    connect(m_logger, &HitLogger::history_changed, this, &HitLogPages::history_show);
    // The check box is unticked with its signals blocked, so log_to_file_clicked is not called
    // again for the failure being reported.
    connect(m_logger, &HitLogger::log_failed, this, [this](const QString &message) {
        m_to_file->blockSignals(true);
        m_to_file->setChecked(false);
        m_to_file->blockSignals(false);
        ui::msgbox(message, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), m_parent_window);
    });
}

HitLogPages::~HitLogPages() = default;

// ---------------------------------------------------------------- pages

void HitLogPages::build_history(QWidget *page)
{
    // An existing box layout on the page is reused, so whatever it already holds ends up below the
    // grid and buttons, which are inserted at positions 0 and 1.
    auto *box = qobject_cast<QBoxLayout *>(page->layout());
    if (!box)
        box = new QVBoxLayout(page);
    // The grid has a fixed kRows by kCols size; history_show() only rewrites text and never adds
    // rows.
    m_grid = new QTableWidget(hitlog::kRows, hitlog::kCols, page);
    m_grid->setObjectName(QStringLiteral("loggrid"));
    m_grid->setAccessibleName(QStringLiteral("Hit history"));
    m_grid->setHorizontalHeaderLabels(hitlog::headings());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    // Each row is the font height plus 4 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Every cell gets an item up front, because stripe() and history_show() call item(r, c)
    // without checking for null.
    for (int r = 0; r < hitlog::kRows; ++r)
        for (int c = 0; c < hitlog::kCols; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    stripe();
    // Stretch factor 1 lets the grid take the page's spare height.
    box->insertWidget(0, m_grid, 1);

    m_history_buttons = new QWidget(page);
    m_history_buttons->setObjectName(QStringLiteral("history_buttons"));
    auto *buttons = new QHBoxLayout(m_history_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    auto *clear = widgets::button(QStringLiteral("clear_history"), QStringLiteral("Clear History"), m_history_buttons);
    auto *save = widgets::button(QStringLiteral("save_history"), QStringLiteral("Save History"), m_history_buttons);
    buttons->addWidget(clear);
    buttons->addWidget(save);
    box->insertWidget(1, m_history_buttons);

    // Clear empties the history in memory, blanks the grid and deletes the stored loggrid file, so
    // the cleared state also holds after a restart.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_history.clear();
        history_show();
        QFile::remove(hitlog::loggrid_path(m_st.dirs.settings_dir));
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // A cancelled dialog gives an empty name after history_csv_name, and then nothing is
        // written.
        const QString name = hitlog::history_csv_name(
            ui::save_file(QStringLiteral("Save History"), QString(), QStringLiteral("CSV Files|*.csv"), m_parent_window));
        if (!name.isEmpty())
            hitlog::save_history_csv(m_history, name);
    });
}

namespace {

// The page's controls in a scroll area, so the window still fits a small screen.
QWidget *scrolled(QWidget *page, const QString &name)
{
    // The margin-free layout goes on the given page; the caller puts its own grid layout on the
    // returned inner widget.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(name);
    scroll->setFocusPolicy(Qt::NoFocus); // the controls inside are the Tab stops
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget grows to the scroll area's width and only scrolls once it cannot shrink
    // further.
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget(scroll);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
    return inner;
}

} // namespace

void HitLogPages::build_settings(QWidget *outer)
{
    QWidget *page = scrolled(outer, QStringLiteral("log_settings_scroll"));
    auto *g = new QGridLayout(page);
    m_every =
        widgets::check(QStringLiteral("log_every_event"), QStringLiteral("Log Every Event in History Grid"), page);
    m_to_file = widgets::check(QStringLiteral("log_to_file"), QStringLiteral("Log To File:"), page);
    auto *name_label = new QLabel(QStringLiteral("Filename:"), page);
    // The filename is a label, not an edit box; only the "..." button and load() change it.
    m_filename = widgets::label(QStringLiteral("log_filename"), QString(), page, QStringLiteral("Filename:"));
    auto *choose = widgets::button(QStringLiteral("log_choose"), QStringLiteral("..."), page);
    choose->setAccessibleName(QStringLiteral("Choose the event log"));
    m_subtones = widgets::check(QStringLiteral("log_subtones"), QStringLiteral("Log Detected Subtones"), page);
    m_special = widgets::check(QStringLiteral("log_special"), QStringLiteral("Log Special"), page);

    auto *quick = new QGroupBox(QStringLiteral("Quick Log:"), page);
    auto *q = new QVBoxLayout(quick);
    m_lockout = widgets::check(QStringLiteral("log_lockout"), QStringLiteral("Log and Lockout"), quick);
    m_resume = widgets::check(QStringLiteral("log_resume"), QStringLiteral("Log and Resume "), quick);
    m_delay = widgets::check(QStringLiteral("log_delay"), QStringLiteral("Subtone Log Delay"), quick);
    for (QCheckBox *c : {m_lockout, m_resume, m_delay})
        q->addWidget(c);

    g->addWidget(m_every, 0, 0, 1, 3);
    g->addWidget(m_to_file, 1, 0);
    g->addWidget(name_label, 2, 0);
    g->addWidget(m_filename, 2, 1);
    g->addWidget(choose, 2, 2);
    g->addWidget(m_subtones, 3, 0, 1, 3);
    g->addWidget(quick, 4, 0, 1, 3);
    // The caption of this list sits in grid cell (5, 0); the lookup further down relies on that
    // position.
    m_resume_after = live_controls::labelled_list(QStringLiteral("Resume Scanning/Searching after:"),
                                                  QStringLiteral("resume_after"), HitLogger::resume_choices(), g, 5, 0,
                                                  page);
    m_counter =
        widgets::label(QStringLiteral("resume_counter"), QStringLiteral("-"), page, QStringLiteral("Resume counter"));
    // The counter stays hidden until the resume line is double-clicked.
    m_counter->hide();
    g->addWidget(m_counter, 5, 2);
    g->addWidget(m_special, 6, 0, 1, 3);
    g->setRowStretch(7, 1);
    g->setColumnStretch(1, 1);
    // One filter serves the combo box, the counter and the caption label.
    auto *peek = new CounterPeek(m_counter, this);
    for (QWidget *w : {static_cast<QWidget *>(m_resume_after), static_cast<QWidget *>(m_counter)})
        w->installEventFilter(peek);
    if (QWidget *label = g->itemAtPosition(5, 0)->widget())
        label->installEventFilter(peek);
    // The counter text is refreshed every 500 ms from the logger, even while the label is hidden.
    auto *counter_timer = new QTimer(this);
    connect(counter_timer, &QTimer::timeout, this,
            [this] { m_counter->setText(QString::number(m_logger->resume_counter())); });
    counter_timer->start(timing::ms(500));

    // Every option control rebuilds the whole LoggerOptions through apply_options rather than
    // changing a single field.
    for (QCheckBox *c : {m_every, m_subtones, m_lockout, m_resume, m_delay})
        connect(c, &QCheckBox::toggled, this, &HitLogPages::apply_options);
    connect(m_resume_after, &QComboBox::currentIndexChanged, this, &HitLogPages::apply_options);
    // Ticking or unticking opens or closes the event log through log_to_file_clicked; a failure
    // unticks the box again.
    connect(m_to_file, &QCheckBox::toggled, this, &HitLogPages::log_to_file_clicked);
    connect(m_special, &QCheckBox::toggled, this, [this](bool on) {
        // The special trace always goes to testlog.txt in the user data folder.
        m_logger->set_special_trace(on, QDir(m_st.dirs.userdata_dir).filePath(QStringLiteral("testlog.txt")));
    });
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString name =
            ui::save_file(QStringLiteral("Event log"), QString(), QStringLiteral("CSV Files|*.csv"), m_parent_window);
        if (name.isEmpty())
            return;
        // The new file is used the next time logging is switched on.
        m_log_path = name;
        m_filename->setText(name);
        m_filename->setToolTip(name);
    });
}

void HitLogPages::build_emergency(QWidget *outer)
{
    QWidget *page = scrolled(outer, QStringLiteral("emergency_scroll"));
    auto *g = new QGridLayout(page);
    // Builds one column pair starting at `column`: caption, list, text box, and Add and Remove
    // buttons side by side. It returns the Add button so the caller can connect Enter to it.
    auto list_column = [&](const QString &caption, const QString &name, int column, QListWidget **list,
                           QLineEdit **text) {
        auto *label = new QLabel(caption, page);
        *list = widgets::list(name + QStringLiteral("_list"), page, caption);
        *text = widgets::edit(name + QStringLiteral("_text"), page, 0, caption);
        label->setBuddy(*text);
        auto *add = widgets::button(name + QStringLiteral("_add"), QStringLiteral("Add"), page);
        auto *remove = widgets::button(name + QStringLiteral("_remove"), QStringLiteral("Remove"), page);
        add->setAccessibleName(caption + QStringLiteral(" Add"));
        remove->setAccessibleName(caption + QStringLiteral(" Remove"));
        g->addWidget(label, 0, column, 1, 2);
        g->addWidget(*list, 1, column, 1, 2);
        g->addWidget(*text, 2, column, 1, 2);
        g->addWidget(add, 3, column);
        g->addWidget(remove, 3, column + 1);
        QListWidget *l = *list;
        QLineEdit *t = *text;
        connect(add, &QPushButton::clicked, this, [this, l, t] {
            // The current entries are collected first so that emergency::add can judge and extend
            // them before anything is shown.
            QStringList entries;
            for (int i = 0; i < l->count(); ++i)
                entries << l->item(i)->text();
            if (!emergency::add(&entries, t->text()))
                return; // full: the box keeps its text
            l->addItem(t->text());
            t->clear();
            // Only the TGID list feeds the watch; frequency entries are just kept and saved.
            if (l == m_tg_list)
                m_watch.set_ids(entries);
        });
        connect(remove, &QPushButton::clicked, this, [this, l] {
            // Remove needs a current row that is also selected; otherwise the click does nothing.
            if (l->currentRow() < 0 || !l->currentItem() || !l->currentItem()->isSelected())
                return;
            // takeItem only detaches the item from the list, so it is deleted here.
            delete l->takeItem(l->currentRow());
            if (l == m_tg_list) {
                QStringList entries;
                for (int i = 0; i < l->count(); ++i)
                    entries << l->item(i)->text();
                m_watch.set_ids(entries);
            }
        });
        return add;
    };
    // TGIDs take grid columns 0 and 1, and frequencies take columns 2 and 3.
    QPushButton *tg_add = list_column(QStringLiteral("Emergency TGID's:"), QStringLiteral("tgid"), 0, &m_tg_list, &m_tg_text);
    list_column(QStringLiteral("Emergency Frequencies:"), QStringLiteral("freq"), 2, &m_freq_list, &m_freq_text);
    connect(m_tg_text, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString kept = emergency::filter_tgid(typed);
        if (kept != typed) {
            // The cursor moves back by the number of characters the filter dropped. For example, 6
            // typed characters filtered to 5 with the cursor at 6 put it at 5; the result is
            // clamped at 0.
            const int cursor = m_tg_text->cursorPosition() - int(typed.size() - kept.size());
            m_tg_text->setText(kept);
            m_tg_text->setCursorPosition(std::max(0, cursor));
        }
    });
    // Enter in the TGID box acts as Add; the frequency box has no such shortcut.
    connect(m_tg_text, &QLineEdit::returnPressed, tg_add, &QPushButton::click);

    auto *action = new QGroupBox(QStringLiteral("Emergency Action:"), page);
    auto *a = new QGridLayout(action);
    m_set_to = widgets::radio(QStringLiteral("emer_set"), QStringLiteral("Set Volume To:"), action);
    m_increase = widgets::radio(QStringLiteral("emer_increase"), QStringLiteral("Increase Volume with:"), action);
    m_level = widgets::combo(QStringLiteral("emer_level"), action, QStringLiteral("Set Volume To:"));
    m_amount = widgets::combo(QStringLiteral("emer_amount"), action, QStringLiteral("Increase Volume with:"));
    // Index i of the level box shows the value i + 1, so 15 levels are listed, and the amount box
    // lists 10.
    for (int i = 1; i <= 15; ++i)
        m_level->addItem(QString::number(i));
    for (int i = 1; i <= 10; ++i)
        m_amount->addItem(QString::number(i));
    a->addWidget(m_set_to, 0, 0);
    a->addWidget(m_level, 0, 1);
    a->addWidget(m_increase, 1, 0);
    a->addWidget(m_amount, 1, 1);
    g->addWidget(action, 4, 0, 1, 4);
    g->setRowStretch(1, 1);
    // The watch is given the shown level, not the index; the amount and the radio choice are not
    // passed to it here.
    connect(m_level, &QComboBox::currentIndexChanged, this, [this](int i) { m_watch.set_level(i + 1); });
}

void HitLogPages::stripe()
{
    // Column 0 is skipped and keeps the default background. Grid rows 0, 2, 4… are white and rows
    // 1, 3, 5… are tinted.
    for (int r = 0; r < hitlog::kRows; ++r)
        for (int c = 1; c < hitlog::kCols; ++c)
            m_grid->item(r, c)->setBackground((r + 1) % 2 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xFF, 0xFF));
}

void HitLogPages::history_show()
{
    // History rows are numbered from 1, so history row r goes to grid row r − 1.
    for (int r = 1; r <= hitlog::kRows; ++r)
        for (int c = 0; c < hitlog::kCols; ++c)
            m_grid->item(r - 1, c)->setText(m_history.cell(r, c));
}

// ---------------------------------------------------------------- load and close

void HitLogPages::load()
{
    SettingsStore &reg = *m_st.settings;
    for (int c = 0; c < hitlog::kCols; ++c) {
        // Column 0 is fixed at kTypeColumnTwips, and only the other columns read their stored
        // widths.
        int twips = kTypeColumnTwips;
        if (c > 0) {
            bool ok = false;
            twips = reg.get_setting(QStringLiteral("wvc%1").arg(c), QString::number(kDefaultWidths[c]) + QLatin1Char('x'))
                        .toInt(&ok);
            // An unreadable value or one under 10 twips falls back to 1000, and anything over
            // 10000 is capped. For example, 25000 becomes 10000.
            if (!ok || twips < 10)
                twips = 1000;
            twips = std::min(twips, 10000);
        }
        // Shown never narrower than its heading or its widest fixed-form value.
        const QString widest = hitlog::widest_value(c);
        // The shown width is the largest of three values: the stored twips converted to pixels,
        // the heading's size hint, and the width of the column's widest fixed-form value. A narrow
        // stored width therefore still shows the whole heading.
        const int px = std::max({twips / kTwipsPerPixel, m_grid->horizontalHeader()->sectionSizeHint(c),
                                 widest.isEmpty() ? 0 : cell_width(m_grid, widest)});
        // Both values are kept so closing() can tell whether the user resized the column.
        m_stored_twips[c] = twips;
        m_shown_px[c] = px;
        m_grid->setColumnWidth(c, px);
    }
    // The history is read from the loggrid file in the settings folder and then drawn into the
    // grid.
    hitlog::open_grid(&m_history, hitlog::loggrid_path(m_st.dirs.settings_dir));
    history_show();

    // Both lists are shown, but only the TGIDs reach the watch.
    const QStringList tg = emergency::read_list(emergency::tgid_path(m_st.dirs.settings_dir));
    const QStringList fr = emergency::read_list(emergency::freq_path(m_st.dirs.settings_dir));
    m_tg_list->addItems(tg);
    m_freq_list->addItems(fr);
    m_watch.set_ids(tg);
    // The logger starts in every edition; outside the pro edition it keeps default options.
    m_logger->start();

    // Outside the pro edition the options, volume action, log path and file logging stay at their
    // defaults.
    if (m_st.edition.is_pro != 1)
        return;
    auto flag = [&](const char *key) { return reg.get_setting(QString::fromLatin1(key), QStringLiteral("0x")) == QLatin1String("1"); };
    m_every->setChecked(flag("VC396option1"));
    m_subtones->setChecked(flag("VC396option11"));
    m_lockout->setChecked(flag("VC396option12"));
    m_resume->setChecked(flag("VC396option13"));
    m_delay->setChecked(flag("VC396option20"));
    live_controls::set_index(m_resume_after, reg.get_setting(QStringLiteral("VC396option18"), QStringLiteral("0x")), 0);
    live_controls::set_index(m_level, reg.get_setting(QStringLiteral("VC396option4"), QStringLiteral("1x")), 1);
    live_controls::set_index(m_amount, reg.get_setting(QStringLiteral("VC396option5"), QStringLiteral("1x")), 1);
    (reg.get_setting(QStringLiteral("VC396option6"), QStringLiteral("1x")) == QLatin1String("0") ? m_increase : m_set_to)
        ->setChecked(true);
    // The level is passed to the watch directly, because setting an unchanged index emits no
    // change signal.
    m_watch.set_level(m_level->currentIndex() + 1);
    // A non-empty stored path replaces the default log.csv path.
    const QString path = reg.get_setting(QStringLiteral("VC396option7"), m_log_path + QLatin1Char('x'));
    if (!path.isEmpty())
        m_log_path = path;
    m_filename->setText(m_log_path);
    m_filename->setToolTip(m_log_path);
    // The options reach the logger before file logging can be switched on by the next line.
    apply_options();
    m_to_file->setChecked(flag("VC396option2")); // opens the event log
}

void HitLogPages::closing()
{
    SettingsStore &reg = *m_st.settings;
    // Column 0 is not saved. A column still at its first shown width writes back its stored twips,
    // so widths do not drift through pixel rounding or heading-driven widening; a resized column
    // is saved as pixels × kTwipsPerPixel.
    for (int c = 1; c < hitlog::kCols; ++c) {
        const int px = m_grid->columnWidth(c);
        reg.save_setting(QStringLiteral("wvc%1").arg(c),
                         QString::number(px == m_shown_px[c] ? m_stored_twips[c] : px * kTwipsPerPixel));
    }
    const bool pro = m_st.edition.is_pro == 1;
    if (pro) {
        reg.save_setting(QStringLiteral("VC396option1"), bit(m_every->isChecked()));
        // The options are saved before logging is switched off below, so VC396option2 keeps the
        // user's choice for the next load.
        reg.save_setting(QStringLiteral("VC396option2"), bit(m_to_file->isChecked()));
        reg.save_setting(QStringLiteral("VC396option7"), m_log_path);
        reg.save_setting(QStringLiteral("VC396option11"), bit(m_subtones->isChecked()));
        reg.save_setting(QStringLiteral("VC396option12"), bit(m_lockout->isChecked()));
        reg.save_setting(QStringLiteral("VC396option13"), bit(m_resume->isChecked()));
        reg.save_setting(QStringLiteral("VC396option18"), QString::number(m_resume_after->currentIndex()));
        reg.save_setting(QStringLiteral("VC396option20"), bit(m_delay->isChecked()));
        reg.save_setting(QStringLiteral("VC396option4"), QString::number(m_level->currentIndex()));
        reg.save_setting(QStringLiteral("VC396option5"), QString::number(m_amount->currentIndex()));
        reg.save_setting(QStringLiteral("VC396option6"), bit(m_set_to->isChecked()));
    }
    m_logger->stop();
    // Unticking fires log_to_file_clicked(false), which turns file logging off in the logger.
    m_to_file->setChecked(false);
    // Outside the pro edition the emergency lists and the history are not written.
    if (!pro)
        return;
    auto entries = [](QListWidget *l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    };
    // Failures here are passed over: the window is closing and nothing of the scanner depends on them.
    emergency::write_list(emergency::tgid_path(m_st.dirs.settings_dir), entries(m_tg_list));
    emergency::write_list(emergency::freq_path(m_st.dirs.settings_dir), entries(m_freq_list));
    // The history is written to the loggrid file that load() reads.
    hitlog::save_grid(m_history, hitlog::loggrid_path(m_st.dirs.settings_dir));
}

void HitLogPages::apply_options()
{
    // Options are built fresh from every control, so the logger always gets a full, consistent
    // set.
    LoggerOptions o;
    o.every_event = m_every->isChecked();
    o.detect_subtones = m_subtones->isChecked();
    o.lockout = m_lockout->isChecked();
    o.resume = m_resume->isChecked();
    o.subtone_delay = m_delay->isChecked();
    // An empty combo box gives index −1, which is sent as 0.
    o.resume_index = std::max(0, m_resume_after->currentIndex());
    m_logger->set_options(o);
}

void HitLogPages::log_to_file_clicked(bool on)
{
    QString why;
    // Success leaves the box as the user set it. On failure the box is unticked without signals,
    // and the message shows the path and the reason the logger gave.
    if (m_logger->set_logging(on, m_log_path, &why))
        return;
    m_to_file->blockSignals(true);
    m_to_file->setChecked(false);
    m_to_file->blockSignals(false);
    ui::msgbox(hitlog::event_log_failed_text(m_log_path, why), ui::Buttons::Ok, ui::Icon::Exclamation, QString(),
               m_parent_window);
}

// ---------------------------------------------------------------- feed

void HitLogPages::display_changed(const live::DisplayModel &d)
{
    // The logger sees the display first; the watch then checks the hit id stored by the last
    // hit_changed call.
    m_logger->set_display(d);
    const proto::Command raise = m_watch.check(m_hit_id);
    if (raise.ok()) {
        // The link is told to keep the volume before the raise command is queued.
        m_link.keep_volume(true);
        m_link.enqueue(raise);
    }
}

void HitLogPages::hit_changed(const live::HitFields &hit)
{
    m_logger->set_hit(hit);
    // The id is kept for later display checks; the watch may return a command to put back the
    // volume the link reports now.
    m_hit_id = hit.id;
    const proto::Command back = m_watch.restore(m_hit_id, m_link.volume());
    if (back.ok()) {
        // Keeping the volume is released before the restore command is queued.
        m_link.keep_volume(false);
        m_link.enqueue(back);
    }
}

// The remaining feed methods pass their data unchanged to the logger.
void HitLogPages::frequency_changed(const QString &line) { m_logger->set_frequency_line(line); }

void HitLogPages::hit_ended() { m_logger->hit_ended(); }

void HitLogPages::reply_traced(const QString &line) { m_logger->trace_reply(line); }
