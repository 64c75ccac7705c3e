/*
 * Sets up the "Read Data" serial-link dialog: object name, title, accessible name, then
 * registration with the form list.
 */
#include "scanner_link/ui/com396.h"

#include "core/appstate.h"
#include "webdb_client/ui/unload_form.h"

Com396::Com396(AppState &state, QWidget *parent)
    : QDialog(parent), m_st(state)
{
    setObjectName(QStringLiteral("com396"));
    setWindowTitle(QStringLiteral("Read Data"));
    setAccessibleName(windowTitle());
    forms::register_form(this);
}

Com396::~Com396() = default;
