/*
 * Computes the message window's size, button positions and button top in twips from the measured
 * label size.
 */
#include "terminal/shell/message_box_layout.h"

#include <algorithm>

namespace marvane {

MessageBoxLayout layOutMessageBox(QSize label, int buttonWidth, bool secondButton)
{
    MessageBoxLayout layout;
    layout.label = label;
    const int width = std::max(label.width() + 1100, MessageBoxMetrics::MinimumWidth);
    layout.window = QSize(width, label.height() + 1400);
    if (secondButton) {
        // Two buttons sit 200 twips apart about the centre: width 3200 and buttons 1215 wide give
        // lefts 285 and 1700.
        layout.button1Left = width / 2 - buttonWidth - 100;
        layout.button2Left = width / 2 + 100;
    } else {
        layout.button1Left = (width - buttonWidth) / 2;
    }
    layout.buttonTop = MessageBoxMetrics::LabelTop + label.height() + 200;
    return layout;
}

} // namespace marvane
