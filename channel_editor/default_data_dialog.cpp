/*
 * Builds the modal dialog for the eight default items of a channel line. Each item has a check box
 * that says whether the item is used and a combo that holds its value. Items 4, 5 and 7 go into a
 * Trunk frame and the rest into a Conventional frame, and only one frame shows. The controls start
 * from m_st.defdata, and only ok_clicked writes them back.
 */
#include "channel_editor/default_data_dialog.h"

#include "core/appstate.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Puts first ahead of the numbers 1 to last. counted("Off", 7) gives eight entries, with index 0
// meaning "Off".
QStringList counted(const QString &first, int last)
{
    QStringList out{first};
    for (int i = 1; i <= last; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

QString DefData::caption(int item)
{
    static const char *const captions[] = {"LockOut:", "Tone LockOut:", "Attenuator:", "Alert:",
                                           "Lockout:", "Alert:",        "Alert Level:", "Alert Level:"};
    // Item numbers outside 0..7 get an empty caption.
    return item >= 0 && item < 8 ? QString::fromLatin1(captions[item]) : QString();
}

QStringList DefData::entries(int item)
{
    // Items 3 and 5 run from Off to 7 and 15, items 6 and 7 from Auto to 15, and all others are
    // Off/On.
    switch (item) {
    case 3:
        return counted(QStringLiteral("Off"), 7);
    case 5:
        return counted(QStringLiteral("Off"), 15);
    case 6:
    case 7:
        return counted(QStringLiteral("Auto"), 15);
    default:
        return {QStringLiteral("Off"), QStringLiteral("On")};
    }
}

DefData::DefData(AppState &state, QWidget *parent)
    : QDialog(parent), m_st(state)
{
    setObjectName(QStringLiteral("defdata"));
    setWindowTitle(QStringLiteral("Default data per channel:"));
    setAccessibleName(windowTitle());
    // With no close button, the dialog ends through OK, Cancel or Esc.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(true);

    m_conv = widgets::group(QStringLiteral("conv_frame"), QStringLiteral("Conventional"));
    m_trunk = widgets::group(QStringLiteral("trunk_frame"), QStringLiteral("Trunk"));
    auto *cl = new QGridLayout(m_conv);
    auto *tl = new QGridLayout(m_trunk);
    for (int i = 0; i < 8; ++i) {
        const bool trunk = i == 4 || i == 5 || i == 7;
        const QString frame = trunk ? QStringLiteral("Trunk ") : QStringLiteral("Conventional ");
        m_use[size_t(i)] = widgets::check(QStringLiteral("Check1_%1").arg(i), caption(i));
        m_use[size_t(i)]->setAccessibleName(frame + caption(i));
        m_value[size_t(i)] =
            widgets::combo(QStringLiteral("Combo1_%1").arg(i), nullptr, frame + caption(i) + QStringLiteral(" value"));
        m_value[size_t(i)]->addItems(entries(i));
        QGridLayout *l = trunk ? tl : cl;
        // Each item takes the next row of its own frame's grid, so the two frames fill
        // independently.
        const int row = l->rowCount();
        l->addWidget(m_use[size_t(i)], row, 0);
        l->addWidget(m_value[size_t(i)], row, 1);

        // Only a stored use of exactly 1 ticks the box. A stored value outside the list falls back
        // to index 0.
        m_use[size_t(i)]->setChecked(m_st.defdata.use[size_t(i)] == 1);
        const int v = m_st.defdata.value[size_t(i)];
        m_value[size_t(i)]->setCurrentIndex(v >= 0 && v < m_value[size_t(i)]->count() ? v : 0);
    }
    // One frame in the place of the other.
    const bool trunk = m_st.syst_class == 1;
    // Only syst_class 1 shows the Trunk frame; any other class shows the Conventional one.
    m_conv->setVisible(!trunk);
    m_trunk->setVisible(trunk);

    auto *ok = widgets::button(QStringLiteral("ok"), QStringLiteral("OK"));
    auto *cancel = widgets::button(QStringLiteral("cancel"), QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_conv);
    outer->addWidget(m_trunk);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &DefData::ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DefData::ok_clicked()
{
    // Stores all eight items, including those of the hidden frame, as use 1 or 0 plus the combo
    // index.
    for (int i = 0; i < 8; ++i) {
        m_st.defdata.use[size_t(i)] = m_use[size_t(i)]->isChecked() ? 1 : 0;
        m_st.defdata.value[size_t(i)] = m_value[size_t(i)]->currentIndex();
    }
    accept();
}
