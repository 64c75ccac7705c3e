/*
 * Shows a board of quick-key cells beside a colour legend and a system list, and turns mouse
 * activity on them into signals. The constructor lays out every child at fixed pixel positions and
 * installs the panel as event filter on each cell, each legend label and the list. eventFilter
 * works out which cell, if any, an event came from and emits cell_pressed, cell_hovered,
 * cell_double_clicked or mouse_over. Colours are stored only in each cell's palette, which
 * set_cell writes and cell_colour and cell_framed read back.
 */
#include "system_editor/easypick_panel.h"
#include "platform/twips.h"

#include "core/system_params.h"
#include "platform/widgets.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int kCell = 255 / kTwipsPerPixel;  // 17 px
constexpr int kPitch = 300 / kTwipsPerPixel; // 20 px

// QColor::fromRgb(QRgb) sets alpha to 255, so a plain 0xRRGGBB int gives an opaque colour; the
// palette's Window colour shows only because callers turn autoFillBackground on.
void set_background(QWidget *w, int rgb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(rgb)));
    w->setPalette(p);
}

} // namespace

EasyPickPanel::EasyPickPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Picture6"));
    setAccessibleName(QStringLiteral("EasyPick QuickKey"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setMouseTracking(true);

    // The board is ten pitches square (200 px); it places the legend column to its right and sets
    // that column's height.
    const int board = 10 * kPitch;
    for (int i = 0; i < sysparams::kQuickKeys; ++i) {
        auto *c = widgets::label(QStringLiteral("Label10(%1)").arg(i), QString::number(i), this);
        c->setToolTip(QStringLiteral("Click To see Systems / Double Click To Select"));
        c->setAlignment(Qt::AlignCenter);
        c->setAutoFillBackground(true);
        c->setMouseTracking(true);
        // Row-major placement: key 23 is column 3, row 2, so x = 6 + 3*20 = 66 and y = 6 + 2*20 =
        // 46, each cell 17 px square with a 3 px gap.
        c->setGeometry(6 + (i % 10) * kPitch, 6 + (i / 10) * kPitch, kCell, kCell);
        QFont f = c->font();
        f.setPointSize(7);
        c->setFont(f);
        c->installEventFilter(this);
        m_cells[i] = c;
        // Every cell starts with the free colour and no frame until the owner recolours it.
        set_cell(i, sysparams::kColourFree, false);
    }

    struct Legend
    {
        int index;
        const char *text;
        int rgb;
    };
    // Labels are stacked in array order, not by index, so Label12(2) appears second and Label12(1)
    // third.
    const Legend legends[] = {{0, "Qkey Free", sysparams::kColourFree},
                              {2, "Qkey Used by Single System", sysparams::kColourSingle},
                              {1, "Qkey Used by Multiple Systems", sysparams::kColourMultiple},
                              {3, ">10", sysparams::kColourMany}};
    // y runs 6, 24, 42, 60 and ends at 78, so the list below starts at y 82 and is 200 - 82 = 118
    // px tall.
    int y = 6;
    for (const auto &l : legends) {
        auto *label = widgets::label(QStringLiteral("Label12(%1)").arg(l.index), QString::fromLatin1(l.text), this);
        label->setAutoFillBackground(true);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        set_background(label, l.rgb);
        label->setGeometry(board + 14, y, 190, 16);
        y += 18;
    }

    m_list = widgets::list(QStringLiteral("List2"), this, QStringLiteral("Systemlist"));
    m_list->setToolTip(QStringLiteral("Systemlist, click Qkeynumber to see list of systems"));
    m_list->setMouseTracking(true);
    m_list->installEventFilter(this);
    m_list->setGeometry(board + 14, y + 4, 190, board - y - 4);

    resize(board + 14 + 190 + 8, board + 10);
}

void EasyPickPanel::set_cell(int key, int rgb, bool framed)
{
    QLabel *c = m_cells.at(key);
    set_background(c, rgb);
    c->setFrameShape(framed ? QFrame::Box : QFrame::NoFrame);
    c->setLineWidth(framed ? 2 : 0);
}

int EasyPickPanel::cell_colour(int key) const
{
    // The alpha byte is masked off so the result compares with 0xRRGGBB constants: after
    // set_cell(5, 0x00FF00, …) this returns 0x00FF00, not 0xFF00FF00.
    return static_cast<int>(m_cells.at(key)->palette().color(QPalette::Window).rgb() & 0xFFFFFF);
}

bool EasyPickPanel::cell_framed(int key) const { return m_cells.at(key)->frameShape() == QFrame::Box; }

bool EasyPickPanel::eventFilter(QObject *watched, QEvent *event)
{
    // When watched is not a cell, find returns end and key becomes the array size (100), which
    // fails is_cell.
    const int key = static_cast<int>(std::find(m_cells.begin(), m_cells.end(), watched) - m_cells.begin());
    const bool is_cell = key < sysparams::kQuickKeys;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
        emit mouse_over();
        if (is_cell && event->type() == QEvent::MouseMove)
            emit cell_hovered(key);
        // Kept here: passed on, the move would reach the frame behind the
        // panel, which hides it.
        return event->type() == QEvent::MouseMove;
    // A press on a legend label or the list is not a cell press and goes to QFrame's handling.
    case QEvent::MouseButtonPress:
        if (is_cell) {
            emit cell_pressed(key);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (is_cell) {
            emit cell_double_clicked(key);
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// With mouse tracking on, moves over the panel's own background arrive here without a button held;
// accepting keeps them from reaching the parent.
void EasyPickPanel::mouseMoveEvent(QMouseEvent *event)
{
    emit mouse_over();
    event->accept();
}
