#pragma once
#include <QWidget>

struct AppState;

// The scanner settings editor `form_closecall`: a child window of the main window.
class FormCloseCall : public QWidget
{
    Q_OBJECT
public:
    explicit FormCloseCall(AppState &state, QWidget *parent = nullptr);
    ~FormCloseCall() override;

private:
    AppState &m_st;
};
