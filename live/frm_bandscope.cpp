#include "live/frm_bandscope.h"

#include "core/appstate.h"
#include "webdb_client/ui/unload_form.h"

FrmBandscope::FrmBandscope(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("frm_bandscope"));
    setWindowTitle(QStringLiteral("BandScope"));
    setAccessibleName(windowTitle());
    forms::register_form(this);
}

FrmBandscope::~FrmBandscope() = default;
