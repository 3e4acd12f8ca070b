#pragma once
// Whole numbers read from texts that an operator typed or a file holds, where a text that is no
// 32-bit number must give a defined result instead of raising.

#include <QStringView>

#include <optional>

namespace marvane {

// The leading number of the text (platform::leadingNumber) rounded half to even; 0 when there
// is none or when it lies outside the 32-bit range.
qint32 leadingInt32(QStringView text);
// The whole text (blanks around it allowed) as a 32-bit number rounded half to even; none when
// it is no number or lies outside the range.
std::optional<qint32> strictInt32(QStringView text);

} // namespace marvane
