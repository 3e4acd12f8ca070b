/*
 * Flips the check box and renames the label after its next click: checking shows "Uncheck All",
 * unchecking "Check All".
 */
#include "terminal/panes/check_all_toggle.h"

#include <QCheckBox>
#include <QLabel>

namespace marvane {

void toggleCheckAll(QCheckBox &checkAll, QLabel &label)
{
    const bool checking = !checkAll.isChecked();
    checkAll.setChecked(checking);
    label.setText(checking ? QStringLiteral("Uncheck All") : QStringLiteral("Check All"));
}

} // namespace marvane
