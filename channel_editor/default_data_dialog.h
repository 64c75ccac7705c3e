#pragma once
#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
struct AppState;

// The default channel data dialog `defdata` ("Default data per channel:"):
// which of the eight items the editor puts into a line filled with default
// data, and their values. The conventional items show for conventional and
// race systems, the trunk items for trunked ones; OK stores all eight.
class DefData : public QDialog
{
    Q_OBJECT
public:
    DefData(AppState &state, QWidget *parent = nullptr);

    // Check box caption and value list of item 0..7.
    static QString caption(int item);
    static QStringList entries(int item);

    QCheckBox *use_box(int item) const { return m_use[size_t(item)]; }
    QComboBox *value_list(int item) const { return m_value[size_t(item)]; }
    QGroupBox *conv_frame() const { return m_conv; }
    QGroupBox *trunk_frame() const { return m_trunk; }

public slots:
    void ok_clicked();

private:
    AppState &m_st;
    std::array<QCheckBox *, 8> m_use{};
    std::array<QComboBox *, 8> m_value{};
    QGroupBox *m_conv = nullptr;
    QGroupBox *m_trunk = nullptr;
};
