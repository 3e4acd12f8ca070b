#pragma once
// The "Check All" label of the market-order and entry-order panes: a click flips the pane's
// check-all box, whose own handler runs first and writes its caption; the label then names what
// its next click does, and that caption is the one that stays.

class QCheckBox;
class QLabel;

namespace marvane {

void toggleCheckAll(QCheckBox &checkAll, QLabel &label);

} // namespace marvane
