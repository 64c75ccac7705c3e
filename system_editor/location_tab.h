#pragma once
#include <QWidget>

struct AppState;
class QComboBox;
class QLineEdit;
class QPushButton;

// The "Location" tab of the system parameters window: the system's map
// position (latitude, longitude, zoom), "Show Map", and the lookup of a USA
// street address through a geocoding service. The position reaches the system
// only through the window's store (store_text()).
class LocationTab : public QWidget
{
    Q_OBJECT
public:
    explicit LocationTab(AppState &state, QWidget *parent = nullptr);
    ~LocationTab() override;

    // The boxes from system field 18; a field without its markers empties them.
    void fill(const QString &field);
    // System field 18 from the boxes.
    QString store_text() const;

    void show_map();      // Command18, Enter in Text7/Text8
    void find_address();  // Command3s
    bool looking_up() const { return m_busy; }
    // The state choice into the setting gpsstate (done at every change).
    void save_state() const;

signals:
    void lookup_finished(bool found);

private:
    void fill_combostate();
    void apply_reply(const QString &text);

    AppState &m_st;
    QLineEdit *m_lat = nullptr;     // Text7
    QLineEdit *m_lon = nullptr;     // Text8
    QComboBox *m_zoom = nullptr;    // Combo16 (hidden)
    QLineEdit *m_street = nullptr;  // Text1s
    QLineEdit *m_city = nullptr;    // Text2s
    QLineEdit *m_zip = nullptr;     // Text3s
    QComboBox *m_state = nullptr;   // Combo1s
    QPushButton *m_find = nullptr;  // Command3s
    bool m_busy = false;
};
