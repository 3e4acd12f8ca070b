// The entry-order pane's Submit: the operator's input turned into requests for many accounts.

#include "terminal/panes/frm_limit_order.h"

namespace marvane {

void frmlimitorder::cmdsubmitlimiorder_Click() {}
void frmlimitorder::submitNewOrders() {}
void frmlimitorder::submitLimitUpdates() {}
void frmlimitorder::submitSltp() {}

} // namespace marvane
