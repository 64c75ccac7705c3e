#pragma once
#include <QDialog>
#include <QTimer>

struct AppState;

// The About window `about`: edition and version; "Ok" fades it out.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(AppState &state, QWidget *parent = nullptr);

    static QStringList lines(const AppState &state);
    // Transparency percent reached by the fade-out so far (0 before "Ok").
    int fade_percent() const { return m_percent; }

private:
    void fade_step();

    QTimer m_fade;
    int m_percent = 0;
};
