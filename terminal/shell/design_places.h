#pragma once
// Controls placed by hand at their design places, in twips, as the order panes place theirs.
// A pane laid out this way asks its dock for no minimum size: its controls keep their places
// and the pane's list takes what is left.

class QLabel;
class QWidget;

namespace marvane {

struct DesignPlace
{
    int left = 0, top = 0, width = 0, height = 0; // twips
};

// Twips between an order pane's account list and the pane's right and bottom edges.
inline constexpr int OrderListRightMargin = 205;
inline constexpr int OrderListBottomMargin = 30;

// Puts the control at its place; a caption label keeps at least the width its text needs.
void placeAtDesign(QWidget &control, const DesignPlace &place, double dotsPerInch);
// The captions of the order panes: the theme's font, no larger than 8 points.
void useCaptionFont(QLabel &caption);

} // namespace marvane
