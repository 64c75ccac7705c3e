#pragma once
#include <QWidget>

struct AppState;

// The band scope window `frm_bandscope`.
class FrmBandscope : public QWidget
{
    Q_OBJECT
public:
    explicit FrmBandscope(AppState &state, QWidget *parent = nullptr);
    ~FrmBandscope() override;

private:
    AppState &m_st;
};
