// The entry-order pane's two locked modes: the edit of a pending limit or stop order, and the
// stop-loss/take-profit order of an open position.

#include "terminal/panes/frm_limit_order.h"

namespace marvane {

void frmlimitorder::EdirMode() {}
void frmlimitorder::EditLimitInterface(int) {}
void frmlimitorder::ManageSuccSLTPResult() {}
void frmlimitorder::lockOntoAccount(const QString &) {}

} // namespace marvane
