#pragma once

class QWidget;

// The band several dialogs paint over the top 30 % of their area:
// white at its lower edge, the red falling towards the top by 127 over the
// window's whole height.
void paint_gradient_band(QWidget *window, int line_width = 0);

// The fixed band of the small editor dialogs: light cyan, RGB(217, 255, 255),
// at the top edge fading to white at 30 % of the height.
void paint_cyan_band(QWidget *window);
