#pragma once
// A password field of the terminal's files, read back. Every writer stores the credential
// protector's marked text, so a field gives a password only when it opens with the user's key or
// is one written before passwords were protected (each file knows its own older form). Protector
// text that does not open - another key's, damaged or cut - gives none and says why, so it never
// reaches a broker; an empty field gives none and nothing to say: the password is asked for.

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class CredentialProtector;
}

namespace marvane {

struct StoredPassword
{
    QString password; // empty when the field gives none
    QString problem;  // why a field that is not empty gives none
};

// The password of a field written before passwords were protected; none when the field cannot be
// such a field.
using OlderPasswordField = std::function<std::optional<QString>(const QString &field)>;

StoredPassword readStoredPassword(const platform::CredentialProtector &protector, const QString &field,
                                  const OlderPasswordField &older);

} // namespace marvane
