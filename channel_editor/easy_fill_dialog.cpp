/*
 * Builds the Easy Fill dialog, which fills a channel range of the current group from a start
 * frequency and step, with optional tag, lockout, tone, T.Lockout, attenuator and mode settings.
 * form() gathers the widget states into an easyfill::Form, and show_form writes a form back.
 * apply_clicked passes the form to easyfill::apply with the staging copy, the current group's
 * grid, the current group and max_rows from AppState, then shows the texts the form holds
 * afterwards. eventFilter decides for each text box which typed keys it takes. User edits enable
 * Apply and each apply disables it; Ok applies once more and marks the current system as modified.
 */
#include "channel_editor/easy_fill_dialog.h"

#include "core/appstate.h"
#include "core/entry_rules.h"
#include "core/grid.h"
#include "core/table_ops.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using widgets::check;
// Creates the edit through widgets::edit with no parent, then sets its starting text. The layouts
// below give it its parent.
QLineEdit *text_box(const QString &name, const QString &caption, int max_length, const QString &text = QString())
{
    QLineEdit *e = widgets::edit(name, nullptr, max_length, caption);
    e->setText(text);
    return e;
}

using widgets::combo_of;

} // namespace

Easy2::Easy2(AppState &state, Grid &current, tableops::GridCopy &copy, QWidget *parent)
    : QDialog(parent), m_st(state), m_grid(current), m_copy(copy), m_group_rows(current.rows() - 1)
{
    setObjectName(QStringLiteral("easy2"));
    setWindowTitle(QStringLiteral("Easy Fill ") + m_st.edition.scanner_model());
    setAccessibleName(windowTitle());
    setModal(true);
    // The white Window color is painted only because autoFillBackground is on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // From takes up to 3 characters and To up to 4. The starting 01 and 50 can be replaced at the
    // end by initial_range.
    m_from = text_box(QStringLiteral("from_channel"), QStringLiteral("From channel:"), 3, QStringLiteral("01"));
    m_to = text_box(QStringLiteral("to_channel"), QStringLiteral("To channel:"), 4, QStringLiteral("50"));
    auto *deflt = widgets::dialog_button(QStringLiteral("default_range"), QStringLiteral("Default"));
    m_freq_on = check(QStringLiteral("chk_frequency"), QStringLiteral("Frequency:"));
    m_start = text_box(QStringLiteral("start"), QStringLiteral("Start:"), 10, QStringLiteral("0400.0000"));
    m_step = combo_of(QStringLiteral("step"), QStringLiteral("Step:"), easyfill::step_entries());
    // The step combo is editable so any value can be typed, and NoInsert keeps typed values out of
    // the list. Its line edit gets its own accessible name because that edit is what takes the
    // keys.
    m_step->setEditable(true);
    m_step->setInsertPolicy(QComboBox::NoInsert);
    m_step->setCurrentText(QStringLiteral("10.0"));
    m_step->lineEdit()->setAccessibleName(QStringLiteral("Step:"));
    m_stop_on = check(QStringLiteral("chk_stop"), QStringLiteral("Stop at:"));
    m_stop = text_box(QStringLiteral("stop"), QStringLiteral("Stop at frequency"), 10);
    m_tag_on = check(QStringLiteral("chk_tag"), QStringLiteral("Tag:"));
    m_tag = text_box(QStringLiteral("tag"), QStringLiteral("Tag text"), 17);
    m_tag_count =
        widgets::label(QStringLiteral("tag_count"), QStringLiteral("0"), nullptr, QStringLiteral("Tag characters"));
    m_series = check(QStringLiteral("chk_series"), QStringLiteral("Fill Series"));
    m_lockout_on = check(QStringLiteral("chk_lockout"), QStringLiteral("Lockout:"));
    m_lockout = combo_of(QStringLiteral("lockout"), QStringLiteral("Lockout value"), easyfill::onoff_entries());
    m_tone_on = check(QStringLiteral("chk_tone"), QStringLiteral("PL/DPL:"));
    m_tone = combo_of(QStringLiteral("tone"), QStringLiteral("PL/DPL value"), easyfill::tone_entries());
    m_autoinc = check(QStringLiteral("chk_autoinc"), QStringLiteral("Auto-Increase"));
    m_autoinc->setToolTip(QStringLiteral("Auto Increase Tone Setting"));
    m_tlockout_on = check(QStringLiteral("chk_tlockout"), QStringLiteral("T.Lockout:"));
    m_tlockout = combo_of(QStringLiteral("tlockout"), QStringLiteral("T.Lockout value"), easyfill::onoff_entries());
    m_att_on = check(QStringLiteral("chk_att"), QStringLiteral("Att:"));
    m_att = combo_of(QStringLiteral("att"), QStringLiteral("Att value"), easyfill::onoff_entries());
    m_mode_on = check(QStringLiteral("chk_mode"), QStringLiteral("Mode:"));
    m_mode = combo_of(QStringLiteral("mode"), QStringLiteral("Mode value"), easyfill::mode_entries());
    m_apply = widgets::dialog_button(QStringLiteral("apply"), QStringLiteral("Apply"));
    m_apply->setEnabled(false);
    auto *cancel = widgets::dialog_button(QStringLiteral("cancel"), QStringLiteral("Cancel"));
    auto *ok = widgets::dialog_button(QStringLiteral("ok"), QStringLiteral("Ok"));

    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("From channel:")), row, 0);
    grid->addWidget(m_from, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("To channel:")), row, 2);
    grid->addWidget(m_to, row, 3);
    grid->addWidget(deflt, row++, 4);
    grid->addWidget(m_freq_on, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Start:")), row, 1);
    grid->addWidget(m_start, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("MHz  Step:")), row, 3);
    grid->addWidget(m_step, row, 4);
    grid->addWidget(new QLabel(QStringLiteral("kHz")), row++, 5);
    grid->addWidget(m_stop_on, row, 1);
    grid->addWidget(m_stop, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("MHz")), row++, 3);
    grid->addWidget(m_tag_on, row, 0);
    grid->addWidget(m_tag, row, 1, 1, 2);
    grid->addWidget(m_tag_count, row, 3);
    grid->addWidget(m_series, row++, 4);
    grid->addWidget(m_lockout_on, row, 0);
    grid->addWidget(m_lockout, row++, 1);
    grid->addWidget(m_tone_on, row, 0);
    grid->addWidget(m_tone, row, 1);
    grid->addWidget(m_autoinc, row++, 2);
    grid->addWidget(m_tlockout_on, row, 0);
    grid->addWidget(m_tlockout, row++, 1);
    grid->addWidget(m_att_on, row, 0);
    grid->addWidget(m_att, row++, 1);
    grid->addWidget(m_mode_on, row, 0);
    grid->addWidget(m_mode, row++, 1);

    auto *info = widgets::group(QStringLiteral("info"), QStringLiteral("Info:"));
    auto *il = new QVBoxLayout(info);
    for (const QString &t :
         {QStringLiteral(" With Easy Fill you can setup a bank with ascending frequencies. Enter a start frequency and a "
                         "step and ZEK will calculate all remaining frequencies."),
          QStringLiteral("Example: Start = 88.00 and step = 100 kHz will fill the bank with 88.00 - 88.10 - 88.20 - "
                         "88.30 etc.")}) {
        auto *l = new QLabel(t);
        l->setWordWrap(true);
        il->addWidget(l);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_apply, cancel, ok})
        buttons->addWidget(b);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(info);
    outer->addLayout(buttons);

    // Every text box, including the step combo's line edit, sends its keys through eventFilter
    // below.
    for (QLineEdit *e : {m_from, m_to, m_start, m_stop, m_tag, m_step->lineEdit()})
        e->installEventFilter(this);
    // textEdited fires only when the user types, not on setText, so the programmatic range fills
    // do not enable Apply.
    connect(m_from, &QLineEdit::textEdited, this, &Easy2::changed);
    connect(m_to, &QLineEdit::textEdited, this, &Easy2::changed);
    // toggled also fires on setChecked, which is why show_form saves and restores the Apply state.
    for (QCheckBox *c : {m_freq_on, m_tag_on, m_lockout_on, m_tone_on, m_tlockout_on, m_att_on, m_mode_on})
        connect(c, &QCheckBox::toggled, this, &Easy2::changed);
    // activated fires only for a user choice, not for setCurrentIndex.
    for (QComboBox *c : {m_lockout, m_tlockout, m_att, m_mode})
        connect(c, &QComboBox::activated, this, &Easy2::changed);
    // The counter follows every change of the tag text, typed or set, and shows its length.
    connect(m_tag, &QLineEdit::textChanged, m_tag_count,
            [this](const QString &t) { m_tag_count->setText(QString::number(t.size())); });
    connect(deflt, &QPushButton::clicked, this, &Easy2::default_clicked);
    connect(m_apply, &QPushButton::clicked, this, &Easy2::apply_clicked);
    connect(ok, &QPushButton::clicked, this, &Easy2::ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // initial_range sees the whole form and may set From and To from the current grid. Only those
    // two fields are shown back.
    easyfill::Form f = form();
    easyfill::initial_range(f, m_grid);
    m_from->setText(f.from);
    m_to->setText(f.to);
}

easyfill::Form Easy2::form() const
{
    easyfill::Form f;
    f.from = m_from->text();
    f.to = m_to->text();
    f.freq = m_freq_on->isChecked();
    f.start = m_start->text();
    f.step = m_step->currentText();
    f.stop_on = m_stop_on->isChecked();
    f.stop = m_stop->text();
    f.tag = m_tag_on->isChecked();
    f.tag_text = m_tag->text();
    f.series = m_series->isChecked();
    f.lockout = {m_lockout_on->isChecked(), m_lockout->currentIndex()};
    f.tone = {m_tone_on->isChecked(), m_tone->currentIndex()};
    f.auto_increase = m_autoinc->isChecked();
    f.tlockout = {m_tlockout_on->isChecked(), m_tlockout->currentIndex()};
    f.att = {m_att_on->isChecked(), m_att->currentIndex()};
    f.mode = {m_mode_on->isChecked(), m_mode->currentIndex()};
    return f;
}

void Easy2::show_form(const easyfill::Form &f)
{
    // Filling the form is no change of the user's.
    const bool apply = m_apply->isEnabled();
    m_from->setText(f.from);
    m_to->setText(f.to);
    m_freq_on->setChecked(f.freq);
    m_start->setText(f.start);
    m_step->setCurrentText(f.step);
    m_stop_on->setChecked(f.stop_on);
    m_stop->setText(f.stop);
    m_tag_on->setChecked(f.tag);
    m_tag->setText(f.tag_text);
    m_series->setChecked(f.series);
    m_lockout_on->setChecked(f.lockout.on);
    m_lockout->setCurrentIndex(f.lockout.index);
    m_tone_on->setChecked(f.tone.on);
    m_tone->setCurrentIndex(f.tone.index);
    m_autoinc->setChecked(f.auto_increase);
    m_tlockout_on->setChecked(f.tlockout.on);
    m_tlockout->setCurrentIndex(f.tlockout.index);
    m_att_on->setChecked(f.att.on);
    m_att->setCurrentIndex(f.att.index);
    m_mode_on->setChecked(f.mode.on);
    m_mode->setCurrentIndex(f.mode.index);
    m_apply->setEnabled(apply);
}

void Easy2::changed() { m_apply->setEnabled(true); }

void Easy2::apply_clicked()
{
    easyfill::Form f = form();
    // Works on m_copy, which the editor later copies into its grids, and on m_grid, the current
    // group's grid.
    easyfill::apply(f, m_copy, m_grid, m_st.cur_group, m_st.max_rows);
    // The texts as they were used.
    m_from->setText(f.from);
    m_to->setText(f.to);
    m_start->setText(f.start);
    m_stop->setText(f.stop);
    m_tag->setText(f.tag_text);
    // On an editable combo, setCurrentText sets the edit text, so a step that is not in the list
    // still shows.
    m_step->setCurrentText(f.step);
    m_apply->setEnabled(false);
}

void Easy2::ok_clicked()
{
    // Ok always applies, even without changes, before marking the system. A cur_syst that is not a
    // valid image slot is skipped.
    apply_clicked();
    if (Image::valid_slot(m_st.cur_syst))
        m_st.image.sys_modified[size_t(m_st.cur_syst)] = 1;
    accept();
}

void Easy2::default_clicked()
{
    // The whole form is passed to default_range, but only From and To are shown back.
    easyfill::Form f = form();
    easyfill::default_range(f, m_group_rows);
    m_from->setText(f.from);
    m_to->setText(f.to);
}

bool Easy2::eventFilter(QObject *watched, QEvent *event)
{
    // Events other than key presses go to QDialog's own filter.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    // key_code reduces the key, its modifiers and its text to one code.
    const int code = entry::key_code(k->key(), k->modifiers(), k->text());
    // Keys that type nothing, and the keys that move the focus or close the dialog, always pass.
    if (code < 0 || code == entry::kTab || code == entry::kEsc)
        return false;
    // Returning true swallows the key. A letter typed into From is dropped when channel_key
    // refuses its code, while Tab still moves the focus.
    bool keep = true;
    if (watched == m_from || watched == m_to)
        keep = easyfill::channel_key(code);
    else if (watched == m_tag)
        keep = easyfill::tag_key(code);
    else
        keep = easyfill::freq_key(code);
    return !keep;
}
