#include "system_editor/form_general.h"

#include "core/appstate.h"

FormGeneral::FormGeneral(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("form_general"));
}

FormGeneral::~FormGeneral() = default;

void FormGeneral::vulmetdata(int) {}
void FormGeneral::bewaar_global() {}
