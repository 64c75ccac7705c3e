#pragma once
#include <QWidget>

struct AppState;

// The web database import window `FrmImportRR`.
class FrmImportRR : public QWidget
{
    Q_OBJECT
public:
    explicit FrmImportRR(AppState &state, QWidget *parent = nullptr);
    ~FrmImportRR() override;

private:
    AppState &m_st;
};
