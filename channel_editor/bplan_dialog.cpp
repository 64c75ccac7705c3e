/*
 * Builds a modal dialog for editing the software band plan rules, next to a read-only table of the
 * scanner's fixed plan taken from kFixedBandplan. Each rule is one row of controls: a check box, a
 * From box, a To box, a mode list and a hidden step list. Rules move between controls and state as
 * a BplanRows value. The constructor shows bplan_rows(m_st.soft_bandplan). Apply reads the
 * controls, passes the rows to bplan_apply to update the plan in AppState, redisplays them and
 * saves them to bplan_path. Ok runs the same apply and then closes.
 */
#include "channel_editor/bplan_dialog.h"

#include "core/appstate.h"
#include "channel_editor/dialog_parts.h"
#include "core/entry_rules.h"
#include "platform/gradient_band.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using dialog_parts::TypedKeyFilter;

BplanDialog::BplanDialog(AppState &state, QWidget *parent) : QDialog(parent), m_st(state)
{
    setObjectName(QStringLiteral("bplan"));
    setWindowTitle(QStringLiteral("Software Bandplan:"));
    setAccessibleName(windowTitle());
    setModal(true);

    // One filter serves every From and To box. It drops typed keys that bplan_freq_key refuses,
    // while keys that type nothing and Esc still get through.
    auto *filter = new TypedKeyFilter(&bplan_freq_key, this);
    auto *frame = widgets::group(QStringLiteral("Frame1"),
                                 QStringLiteral("Modify Software BandPlan Rules (Conventional Systems Only):"));
    frame->setAccessibleName(frame->title());
    auto *grid = new QGridLayout(frame);
    auto *step_heading = widgets::label(QStringLiteral("Label_step"), QStringLiteral("Step:"));
    grid->addWidget(step_heading, 0, 7);
    // The step of a rule stays as loaded in this edition.
    step_heading->setVisible(false);
    // Rule i goes on grid row i + 1 because row 0 holds the step heading. Captions count from 1
    // and object names from 0, so index 2 shows as "Rule 3" in Check1_2.
    for (int i = 0; i < SoftBandplan::kRules; ++i) {
        const int row = i + 1;
        const QString rule = QStringLiteral("Rule %1").arg(i + 1);
        m_rule[i] = widgets::check(QStringLiteral("Check1_%1").arg(i), rule);
        m_from[i] = widgets::edit(QStringLiteral("Text1_%1").arg(i), nullptr, 0, rule + QStringLiteral(" From:"));
        m_from[i]->installEventFilter(filter);
        m_to[i] = widgets::edit(QStringLiteral("Text2_%1").arg(i), nullptr, 0, rule + QStringLiteral(" To:"));
        m_to[i]->installEventFilter(filter);
        m_mode[i] = widgets::combo(QStringLiteral("Combo1_%1").arg(i), nullptr, rule + QStringLiteral(" use"));
        m_mode[i]->addItems(bplan_mode_list());
        m_step[i] = widgets::combo(QStringLiteral("Combo2_%1").arg(i), nullptr, rule + QStringLiteral(" Step:"));
        m_step[i]->addItems(bplan_step_list());
        // Hidden with its heading, the list still carries the loaded step index through show_rows
        // and rows_from_controls, so Apply writes back what was loaded.
        m_step[i]->setVisible(false);

        auto *from_label = new QLabel(QStringLiteral("From:"));
        // Buddies bind each caption to its box for focus and accessibility.
        from_label->setBuddy(m_from[i]);
        auto *to_label = new QLabel(QStringLiteral("To:"));
        to_label->setBuddy(m_to[i]);
        grid->addWidget(m_rule[i], row, 0);
        grid->addWidget(from_label, row, 1);
        grid->addWidget(m_from[i], row, 2);
        grid->addWidget(to_label, row, 3);
        grid->addWidget(m_to[i], row, 4);
        grid->addWidget(new QLabel(QStringLiteral("use")), row, 5);
        grid->addWidget(m_mode[i], row, 6);
        grid->addWidget(m_step[i], row, 7);
    }

    auto *note = widgets::label(QStringLiteral("Label_note"),
                                QStringLiteral("This bandplan is for the software only! The bandplan in your scanner "
                                               "can not be altered."));
    note->setWordWrap(true);

    // The scanner's own fixed plan, for reference.
    auto *fixed = widgets::group(QStringLiteral("Frame2"), m_st.edition.scanner_model() + QStringLiteral(" Bandplan:"));
    auto *table = new QGridLayout(fixed);
    table->setVerticalSpacing(0);
    const char *const heads[] = {"Freq.Range:", "Mode:", "Step:"};
    for (int c = 0; c < 3; ++c) {
        auto *h = new QLabel(QLatin1String(heads[c]));
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        table->addWidget(h, 0, c);
    }
    // Bands start on row 1, under the bold headings, one row per kFixedBandplan entry in its
    // order.
    int r = 1;
    for (const FixedBand &b : kFixedBandplan) {
        table->addWidget(new QLabel(QLatin1String(b.range)), r, 0);
        table->addWidget(new QLabel(QLatin1String(b.mode)), r, 1);
        table->addWidget(new QLabel(QLatin1String(b.step)), r, 2);
        ++r;
    }

    auto *apply = widgets::dialog_button(QStringLiteral("Command1"), QStringLiteral("Apply"));
    auto *ok = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Ok"));
    auto *cancel = widgets::dialog_button(QStringLiteral("Command3"), QStringLiteral("Cancel"));
    connect(apply, &QPushButton::clicked, this, &BplanDialog::apply_clicked);
    connect(ok, &QPushButton::clicked, this, &BplanDialog::ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &BplanDialog::cancel_clicked);

    auto *left = new QVBoxLayout;
    left->addWidget(frame);
    left->addWidget(note);
    left->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    left->addLayout(buttons);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addWidget(fixed);

    show_rows(bplan_rows(m_st.soft_bandplan));
}

BplanRows BplanDialog::rows_from_controls() const
{
    BplanRows rows;
    for (int i = 0; i < SoftBandplan::kRules; ++i) {
        rows[i].ticked = m_rule[i]->isChecked();
        rows[i].from = m_from[i]->text();
        rows[i].to = m_to[i]->text();
        // qMax turns the -1 that a combo reports when it has no current item into 0, so the rows
        // never carry -1.
        rows[i].mode = qMax(0, m_mode[i]->currentIndex());
        rows[i].step = qMax(0, m_step[i]->currentIndex());
    }
    return rows;
}

// Used at construction and after each Apply, so the controls mirror the last rows handled.
void BplanDialog::show_rows(const BplanRows &rows)
{
    for (int i = 0; i < SoftBandplan::kRules; ++i) {
        m_rule[i]->setChecked(rows[i].ticked);
        m_from[i]->setText(rows[i].from);
        m_to[i]->setText(rows[i].to);
        m_mode[i]->setCurrentIndex(rows[i].mode);
        m_step[i]->setCurrentIndex(rows[i].step);
    }
}

bool BplanDialog::apply_clicked()
{
    // The plan in AppState is updated before the file is written, so a failed save still leaves it
    // changed. The returned value reports only save_bplan.
    BplanRows rows = rows_from_controls();
    bplan_apply(rows, m_st.soft_bandplan);
    show_rows(rows);
    return save_bplan(rows, bplan_path(m_st));
}

void BplanDialog::ok_clicked()
{
    // The save result is dropped; Ok closes even when writing fails.
    apply_clicked();
    accept();
}

void BplanDialog::cancel_clicked()
{
    reject();
}

void BplanDialog::paintEvent(QPaintEvent *event)
{
    // Base painting first, then the cyan band on top.
    QDialog::paintEvent(event);
    paint_cyan_band(this);
}
