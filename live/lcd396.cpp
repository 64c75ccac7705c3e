#include "live/lcd396.h"

#include "core/appstate.h"
#include "webdb_client/ui/unload_form.h"

Lcd396::Lcd396(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("lcd396"));
    setWindowTitle(QStringLiteral("Virtual Control"));
    setAccessibleName(windowTitle());
    forms::register_form(this);
}

Lcd396::~Lcd396() = default;
