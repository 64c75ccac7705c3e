/*
 * Gives the import window its object name, title and accessible name, and registers it with the
 * shared window registry.
 */
#include "webdb_client/ui/frm_import_rr.h"

#include "core/appstate.h"
#include "webdb_client/ui/unload_form.h"

FrmImportRR::FrmImportRR(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("FrmImportRR"));
    setWindowTitle(QStringLiteral("RadioReference"));
    setAccessibleName(windowTitle());
    forms::register_form(this);
}

FrmImportRR::~FrmImportRR() = default;
