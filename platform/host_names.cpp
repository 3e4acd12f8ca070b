/*
 * Checks only length and characters: ASCII letters, digits, dots and hyphens. Label structure and
 * dot placement are not examined.
 */
#include "platform/host_names.h"

namespace platform {

bool isHostOrAddress(QStringView address)
{
    constexpr qsizetype MaxHostLength = 253;
    if (address.isEmpty() || address.size() > MaxHostLength)
        return false;
    for (QChar c : address) {
        const char16_t u = c.unicode();
        // Compared as UTF-16 code units, so accented or other non-ASCII letters are refused.
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                             u == u'.' || u == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace platform
