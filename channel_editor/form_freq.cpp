#include "channel_editor/form_freq.h"

#include "core/appstate.h"

FormFreq::FormFreq(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("form_freq"));
}

FormFreq::~FormFreq() = default;

void FormFreq::set_layout(int) {}
void FormFreq::bewaar_fdata(int) {}
void FormFreq::show_fdata(int) {}
void FormFreq::refresh_grids() {}
bool FormFreq::check_memtab() { return true; }
