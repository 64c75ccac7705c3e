#include "settings_editor/form_closecall.h"

#include "core/appstate.h"
#include "webdb_client/ui/unload_form.h"

FormCloseCall::FormCloseCall(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("form_closecall"));
    setWindowTitle(QStringLiteral("Configuration Editor"));
    setAccessibleName(windowTitle());
    forms::register_form(this);
}

FormCloseCall::~FormCloseCall() = default;
