/*
 * Motplan shows motplan::kRows rows of lower, upper, step and offset controls for the current
 * system's Motorola bandplan. The constructor fills them from m_st.image.bandplan when cur_syst is
 * a valid slot. rows_from_controls and show_rows convert between the controls and a motplan::Rows
 * value, and the preset buttons and Ok both pass that value through motplan functions. Ok writes
 * back into the image only for a valid slot and then accepts, while Cancel rejects without
 * writing.
 */
#include "channel_editor/motplan.h"

#include "core/appstate.h"
#include "channel_editor/dialog_parts.h"
#include "core/entry_rules.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using dialog_parts::TypedKeyFilter;

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the default window
// buttons.
Motplan::Motplan(AppState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_st(state)
{
    setObjectName(QStringLiteral("motplan"));
    setWindowTitle(QStringLiteral("Motorola Custom Plan:"));
    setAccessibleName(windowTitle());
    setModal(true);

    // One filter object per key rule is shared by every row's edits of that kind.
    auto *freq_filter = new TypedKeyFilter(&motplan::freq_key, this);
    auto *offset_filter = new TypedKeyFilter(&motplan::offset_key, this);
    auto *frame = widgets::group(QStringLiteral("Frame1"), QStringLiteral("Motorola Bandplan:"));
    auto *grid = new QGridLayout(frame);
    const char *const heads[] = {"Lower:", "Upper:", "Step:", "Offset:"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QLatin1String(heads[c])), 0, c + 1);
    // Row r sits at grid row r + 1 below the headings, with its visible number in column 0; the
    // object names use zero-based r, the labels r + 1.
    for (int r = 0; r < motplan::kRows; ++r) {
        const QString row = QStringLiteral("%1:").arg(r + 1);
        grid->addWidget(new QLabel(row), r + 1, 0);
        m_lower[r] = widgets::edit(QStringLiteral("Text1_%1").arg(r), nullptr, 0, row + QStringLiteral(" Lower:"));
        m_lower[r]->installEventFilter(freq_filter);
        m_upper[r] = widgets::edit(QStringLiteral("Text2_%1").arg(r), nullptr, 0, row + QStringLiteral(" Upper:"));
        m_upper[r]->installEventFilter(freq_filter);
        m_step[r] = widgets::combo(QStringLiteral("Combo1_%1").arg(r), nullptr, row + QStringLiteral(" Step:"));
        // Every step combo gets the same list, and the step is read and shown by its index in that
        // list.
        m_step[r]->addItems(motplan::step_list());
        m_offset[r] = widgets::edit(QStringLiteral("Text3_%1").arg(r), nullptr, 0, row + QStringLiteral(" Offset:"));
        m_offset[r]->installEventFilter(offset_filter);
        grid->addWidget(m_lower[r], r + 1, 1);
        grid->addWidget(m_upper[r], r + 1, 2);
        grid->addWidget(m_step[r], r + 1, 3);
        grid->addWidget(m_offset[r], r + 1, 4);
    }

    auto *range = widgets::label(QStringLiteral("Label_range"), QStringLiteral("Offset range:  - 1024 to 1024."));
    QPalette pal = range->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    range->setPalette(pal);

    auto *presets = new QHBoxLayout;
    presets->addWidget(new QLabel(QStringLiteral("Load Preset Bandplans:")));
    const struct
    {
        const char *name, *caption;
        motplan::Preset preset;
    } kPresets[] = {{"Command3", "Rebanded", motplan::Preset::Rebanded},
                    {"Command4", "Standard 800", motplan::Preset::Standard800},
                    {"Command5", "Splinter 800", motplan::Preset::Splinter800}};
    for (const auto &p : kPresets) {
        auto *b = widgets::dialog_button(QLatin1String(p.name), QLatin1String(p.caption));
        // The preset is captured by value, so each button's lambda keeps its own preset.
        const motplan::Preset preset = p.preset;
        connect(b, &QPushButton::clicked, this, [this, preset] { load_preset(preset); });
        presets->addWidget(b);
    }
    presets->addStretch(1);

    auto *ok = widgets::dialog_button(QStringLiteral("Command1"), QStringLiteral("Ok"));
    auto *cancel = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &Motplan::ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &Motplan::cancel_clicked);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *top = new QVBoxLayout(this);
    top->addWidget(frame);
    top->addWidget(range);
    top->addLayout(presets);
    top->addLayout(buttons);

    // For an invalid slot the controls stay in their freshly built state.
    if (Image::valid_slot(m_st.cur_syst))
        show_rows(motplan::load_rows(m_st.image.bandplan[m_st.cur_syst]));
}

motplan::Rows Motplan::rows_from_controls() const
{
    motplan::Rows rows;
    for (int r = 0; r < motplan::kRows; ++r) {
        rows[r].lower = m_lower[r]->text();
        rows[r].upper = m_upper[r]->text();
        rows[r].step = m_step[r]->currentIndex();
        rows[r].offset = m_offset[r]->text();
    }
    return rows;
}

void Motplan::show_rows(const motplan::Rows &rows)
{
    for (int r = 0; r < motplan::kRows; ++r) {
        m_lower[r]->setText(rows[r].lower);
        m_upper[r]->setText(rows[r].upper);
        m_step[r]->setCurrentIndex(rows[r].step);
        m_offset[r]->setText(rows[r].offset);
    }
}

void Motplan::load_preset(motplan::Preset preset)
{
    // The preset is applied to the rows as currently shown, not to the stored bandplan.
    motplan::Rows rows = rows_from_controls();
    motplan::apply_preset(rows, preset);
    show_rows(rows);
}

void Motplan::ok_clicked()
{
    motplan::Rows rows = rows_from_controls();
    // Without a valid slot nothing is stored, yet the dialog still accepts.
    if (Image::valid_slot(m_st.cur_syst))
        motplan::store_rows(rows, m_st.image.bandplan[m_st.cur_syst]);
    show_rows(rows);
    accept();
}

void Motplan::cancel_clicked()
{
    reject();
}
