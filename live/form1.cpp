#include "live/form1.h"

#include "core/appstate.h"
#include "webdb_client/ui/unload_form.h"

MiniPanel::MiniPanel(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Mini Panel"));
    setAccessibleName(windowTitle());
    forms::register_form(this);
}

MiniPanel::~MiniPanel() = default;
