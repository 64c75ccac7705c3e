#pragma once
#include <QWidget>

struct AppState;

// The mini panel window `Form1`.
class MiniPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MiniPanel(AppState &state, QWidget *parent = nullptr);
    ~MiniPanel() override;

private:
    AppState &m_st;
};
