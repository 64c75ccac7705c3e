#pragma once
#include <QWidget>

struct AppState;

// The virtual control window `lcd396`.
class Lcd396 : public QWidget
{
    Q_OBJECT
public:
    explicit Lcd396(AppState &state, QWidget *parent = nullptr);
    ~Lcd396() override;

private:
    AppState &m_st;
};
