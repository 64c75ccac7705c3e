/*
 * Shows the modal System Creator and turns its fields into a creator::Request. The type, group and
 * line lists start from choices loaded from the settings store, and any change to them reruns
 * recompute, which relabels the lines row for the type and recolours the channel total. Create
 * checks the name, hands the request to on_create, and only when that returns true saves the three
 * list choices and closes.
 */
#include "mainwindow/system_creator.h"

#include "core/appstate.h"
#include "core/numtext.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using widgets::combo_of;

} // namespace

FormNewsys::FormNewsys(AppState &state, QWidget *parent)
    : QDialog(parent), m_st(state)
{
    setObjectName(QStringLiteral("form_newsys"));
    setWindowTitle(QStringLiteral("System Creator"));
    setAccessibleName(windowTitle());
    // With no close button the dialog is left through Create, Cancel or Escape, which QDialog maps
    // to reject.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(true);

    m_name = widgets::edit(QStringLiteral("Text1"), nullptr, 0, QStringLiteral("System Name:"));
    m_name->setText(QStringLiteral("test"));
    m_type = combo_of(QStringLiteral("Combo1"), QStringLiteral("System Type:"), creator::type_entries());
    m_groups = combo_of(QStringLiteral("Combo2"), QStringLiteral("Number of Groups:"), creator::group_entries());
    m_lines = combo_of(QStringLiteral("Combo3"), QStringLiteral("Channels/Group:"), creator::line_entries());
    m_systems = combo_of(QStringLiteral("Combo4"), QStringLiteral("Number of Systems:"), creator::system_entries());
    m_testdata = widgets::check(QStringLiteral("Check1"), QStringLiteral("Testdata"));
    m_lines_label = widgets::label(QStringLiteral("lines_caption"), QStringLiteral("Channels/Group:"));
    m_total = widgets::label(QStringLiteral("total"), QString(), nullptr, QStringLiteral("Total number of channels:"));
    auto *note = new QLabel(
        QStringLiteral("These are the initial settings for a new System. You can always change these settings later!"));
    note->setWordWrap(true);
    auto *create = widgets::dialog_button(QStringLiteral("Command1"), QStringLiteral("Create"));
    auto *cancel = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Cancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("System Name:"), m_name);
    form->addRow(QStringLiteral("System Type:"), m_type);
    form->addRow(QStringLiteral("Number of Groups:"), m_groups);
    form->addRow(m_lines_label, m_lines);
    form->addRow(QStringLiteral("Number of Systems:"), m_systems);
    form->addRow(QString(), m_testdata);
    form->addRow(QStringLiteral("Total number of channels:"), m_total);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(note);
    outer->addLayout(buttons);
    // SetFixedSize makes the dialog follow its size hint, so it resizes when recompute changes the
    // caption or the total.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Saved indices are reused for type, groups and lines; the number of systems always starts at
    // the first entry and is never saved.
    const creator::Choices c = creator::load_choices(*m_st.settings);
    m_type->setCurrentIndex(c.type);
    m_groups->setCurrentIndex(c.groups);
    m_lines->setCurrentIndex(c.lines);
    m_systems->setCurrentIndex(0);
    // Called directly before the connections exist, so the caption and total start filled without
    // any signal firing during setup.
    recompute();

    // The name and the systems list are not connected, since neither takes part in the total or
    // its caption.
    connect(m_type, &QComboBox::currentIndexChanged, this, &FormNewsys::recompute);
    connect(m_groups, &QComboBox::currentIndexChanged, this, &FormNewsys::recompute);
    connect(m_lines, &QComboBox::currentIndexChanged, this, &FormNewsys::recompute);
    connect(create, &QPushButton::clicked, this, &FormNewsys::create_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FormNewsys::recompute()
{
    const QString caption = creator::lines_caption(m_type->currentIndex());
    m_lines_label->setText(caption + QLatin1Char(':'));
    m_lines->setAccessibleName(caption + QLatin1Char(':'));
    // The total is worked out from the visible item texts, not the indices, and its colour depends
    // on both that total and the type.
    const int total = creator::total(m_groups->currentText(), m_lines->currentText());
    m_total_color = creator::total_color(total, m_type->currentIndex());
    m_total->setText(QString::number(total));
    // The colour is written as six hex digits padded with zeros, e.g. 0x00A000 becomes "color:
    // #00a000;".
    m_total->setStyleSheet(QStringLiteral("color: #%1;").arg(m_total_color, 6, 16, QLatin1Char('0')));
}

// Counts are read from the list texts through num::ival, so the request holds the numbers shown,
// while the type goes in as its list index.
creator::Request FormNewsys::request() const
{
    creator::Request r;
    r.name = m_name->text();
    r.type_index = m_type->currentIndex();
    r.groups = num::ival(m_groups->currentText());
    r.lines = num::ival(m_lines->currentText());
    r.systems = num::ival(m_systems->currentText());
    r.testdata = m_testdata->isChecked();
    return r;
}

void FormNewsys::create_clicked()
{
    // An empty name stops here with a message and leaves the dialog open; the name is not trimmed,
    // so one made of spaces passes.
    if (m_name->text().isEmpty()) {
        ui::msgbox(QStringLiteral("You must enter a name for this new system"), ui::Buttons::Ok, ui::Icon::None,
                   QString(), this);
        return;
    }
    // With no on_create set, or when it returns false, nothing is saved and the dialog stays open.
    if (!on_create || !on_create(request()))
        return;
    creator::save_choices(*m_st.settings,
                          {m_type->currentIndex(), m_groups->currentIndex(), m_lines->currentIndex()});
    accept();
}
