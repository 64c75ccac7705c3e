#pragma once
#include <QFrame>
#include <array>

class QLabel;
class QListWidget;

// The EasyPick board `Picture6`: the 100 system quick keys as a 10 by 10
// board of cells `Label10(0..99)`, the colour legend `Label12(0..3)` and the
// list `List2` of the systems on the key under the mouse. It only shows and
// reports; the system parameters window decides colours and contents.
class EasyPickPanel : public QFrame
{
    Q_OBJECT
public:
    explicit EasyPickPanel(QWidget *parent = nullptr);

    QLabel *cell(int key) const { return m_cells.at(key); }
    QListWidget *List2() const { return m_list; }
    // Background 0xRRGGBB and the frame that marks the shown system's key.
    void set_cell(int key, int rgb, bool framed);
    int cell_colour(int key) const;
    bool cell_framed(int key) const;

signals:
    // A click or a button press on a cell.
    void cell_pressed(int key);
    // The mouse moved over a cell.
    void cell_hovered(int key);
    void cell_double_clicked(int key);
    // The mouse moved over the panel or one of its cells.
    void mouse_over();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    std::array<QLabel *, 100> m_cells{};
    QListWidget *m_list = nullptr;
};
