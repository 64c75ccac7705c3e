#pragma once
#include <QDialog>

struct AppState;

// The scanner link window `com396` (read and send over the serial port).
class Com396 : public QDialog
{
    Q_OBJECT
public:
    explicit Com396(AppState &state, QWidget *parent = nullptr);
    ~Com396() override;

private:
    AppState &m_st;
};
