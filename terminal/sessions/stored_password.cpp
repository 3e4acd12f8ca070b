/*
 * Turns a stored field into a password or a reason; the protector is tried first, and the file's
 * older-form reader only on text without the protector's mark.
 */
#include "terminal/sessions/stored_password.h"

#include "platform/credential_protector.h"
#include "platform/fault.h"

namespace marvane {

StoredPassword readStoredPassword(const platform::CredentialProtector &protector, const QString &field,
                                  const OlderPasswordField &older)
{
    if (field.isEmpty())
        return {};
    try {
        // Marked, or written before the mark: either opens.
        return {protector.unprotect(field), QString()};
    } catch (const platform::Fault &fault) {
        // Marked text that fails to open never reaches the older reader, so the protector's fault
        // is reported.
        if (!platform::CredentialProtector::isMarked(field)) {
            if (std::optional<QString> password = older(field))
                return {*password, QString()};
        }
        return {QString(), fault.message()};
    }
}

} // namespace marvane
