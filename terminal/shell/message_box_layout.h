#pragma once
// Where the message window puts its parts, in twips. Pure functions, so that the rules can be
// checked without a screen.

#include <QSize>

namespace marvane {

struct MessageBoxMetrics
{
    static constexpr int IconLeft = 120;
    static constexpr int IconTop = 120;
    static constexpr int IconSize = 495;
    static constexpr int LabelLeft = 840;
    static constexpr int LabelTop = 240;
    static constexpr int WrapWidth = 5610;   // long texts wrap at this width
    static constexpr int WrapFrom = 101;     // characters from which a text wraps
    static constexpr int MinimumWidth = 3200;
    static constexpr int ButtonWidth = 1215;
    static constexpr int ButtonHeight = 375;
};

struct MessageBoxLayout
{
    QSize window;
    QSize label;
    int button1Left = 0;
    int button2Left = 0; // meaningful with a second button only
    int buttonTop = 0;
};

// Whether a text of this many characters wraps at the wrap width (else it stays on one line).
constexpr bool messageWraps(qsizetype characters)
{
    return characters >= MessageBoxMetrics::WrapFrom;
}

// The layout for a label of this size (as the text measured, one line or wrapped) with one or
// two buttons of the given width.
MessageBoxLayout layOutMessageBox(QSize label, int buttonWidth, bool secondButton);

} // namespace marvane
