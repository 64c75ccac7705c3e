/*
 * A modal dialog that exports either the active group or every shown group of the current system
 * to one CSV file. The constructor builds two radio buttons, with the active group checked, plus
 * Ok and Cancel. Ok runs Command1_Click, which asks for a file name, picks grids out of the
 * ExportGroups handed in, has groupcsv::compose build the lines and writes them. run_exportcsv
 * creates and runs the dialog only while st.live_open is false.
 */
#include "import_export/export_csv_dialog.h"

#include "core/appstate.h"
#include "import_export/group_csv.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCsvFilter = QStringLiteral("Comma Separated Files (*.csv)|*.csv");

} // namespace

ExportCsvDialog::ExportCsvDialog(AppState &state, ExportGroups groups, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_st(state),
      m_groups(std::move(groups))
{
    setObjectName(QStringLiteral("exportcsv"));
    setWindowTitle(QStringLiteral("Export To Csv:"));
    setAccessibleName(windowTitle());
    forms::register_form(this);

    m_active = widgets::radio(QStringLiteral("Option1"), QStringLiteral("Export active group"));
    m_all = widgets::radio(QStringLiteral("Option2"), QStringLiteral("Export All Groups"));
    // The active group is the default, so pressing Ok without a change exports one group.
    m_active->setChecked(true);
    auto *ok = widgets::dialog_button(QStringLiteral("Command1"), QStringLiteral("Ok"));
    auto *cancel = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_active);
    outer->addWidget(m_all);
    outer->addLayout(buttons);
}

bool ExportCsvDialog::export_all() const { return m_all->isChecked(); }

// The two radio buttons share a parent and are auto-exclusive, so checking one unchecks the other.
void ExportCsvDialog::set_export_all(bool all) { (all ? m_all : m_active)->setChecked(true); }

QString ExportCsvDialog::ask_export_file()
{
    // A cancelled chooser yields an empty name, which export_file_name passes through unchanged
    // and Command1_Click takes as a cancel.
    return groupcsv::export_file_name(ui::save_file(QString(), QStringLiteral("*.csv"), kCsvFilter, this));
}

void ExportCsvDialog::Command1_Click()
{
    const QString path = ask_export_file();
    // A cancelled chooser closes the whole dialog rather than returning to the choice.
    if (path.isEmpty()) {
        reject();
        return;
    }
    std::vector<const Grid *> chosen;
    // An index outside grids gives null, which compose skips, so a stale active index writes no
    // rows for that group instead of reading out of range.
    auto grid_at = [this](int i) -> const Grid * {
        return i >= 0 && i < static_cast<int>(m_groups.grids.size()) ? m_groups.grids[i] : nullptr;
    };
    if (export_all()) {
        // Only the first 20 groups are looked at, and only those whose shown flag is set. An index
        // past the end of shown counts as not shown, and a shown index without a grid adds a null.
        for (int i = 0; i < 20; ++i)
            if (i < static_cast<int>(m_groups.shown.size()) && m_groups.shown[i])
                chosen.push_back(grid_at(i));
    } else {
        chosen.push_back(grid_at(m_groups.active));
    }
    // Even when chosen holds only nulls the file still gets its first line and the header.
    const QStringList lines = groupcsv::compose(m_st.edition.scanner_model(), m_st.syst_class, chosen);
    // Written whole or not at all: a file that can't be replaced keeps what it held.
    if (!write_text_lines(path, lines))
        ui::msgbox(QStringLiteral("No access to file or file used by other software"), ui::Buttons::Ok,
                   ui::Icon::None, QString(), this);
    // The dialog is accepted even after a failed write, so it closes either way.
    accept();
}

void run_exportcsv(AppState &st, ExportGroups groups, QWidget *parent)
{
    // While live_open is set the call returns at once and the caller gets no notice.
    if (st.live_open)
        return;
    ExportCsvDialog dlg(st, std::move(groups), parent);
    dlg.exec();
}
