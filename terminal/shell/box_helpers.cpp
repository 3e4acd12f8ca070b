/*
 * Small helpers over Qt boxes: selecting combo items by text, selecting a line edit's whole text,
 * and turning a variant into number text.
 */
#include "terminal/shell/box_helpers.h"

#include "platform/numbers.h"
#include "platform/variants.h"

#include <QComboBox>
#include <QLineEdit>

namespace marvane {

void SelectComboItem(QComboBox &combo, const QString &text)
{
    int index = -1;
    // The loop stops at the first match, so among duplicate texts the earliest is selected.
    for (int i = 0; i < combo.count() && index < 0; ++i) {
        if (combo.itemText(i) == text)
            index = i;
    }
    if (index < 0) {
        combo.addItem(text);
        index = combo.count() - 1;
    }
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

void SelectAllText(QLineEdit &box) { box.setSelection(0, int(box.text().size())); }

QString NumericText(const QVariant &value)
{
    if (!platform::isNumericValue(value))
        return {};
    return platform::numberText(platform::variantNumber(value));
}

} // namespace marvane
