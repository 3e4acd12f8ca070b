#include "terminal/shell/window_top_most.h"

namespace marvane {

void SetWindowTopMost(QWidget &window, bool topMost)
{
    QWidget &top = *window.window();
    if (top.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topMost) {
        // Changing a flag re-creates the native window and hides it: keep its place and size.
        const bool placed = top.testAttribute(Qt::WA_Moved) || top.isVisible();
        const QRect geometry = top.geometry();
        top.setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        if (placed)
            top.setGeometry(geometry);
    }
    top.show();
    top.raise();
}

void SetWindowTopMost(WId handle, bool topMost)
{
    if (QWidget *window = QWidget::find(handle))
        SetWindowTopMost(*window, topMost);
}

} // namespace marvane
