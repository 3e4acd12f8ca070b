// Single sign-on: the API object logs in with the credentials stored under the current user's
// "Software\Orbiton Trader" key.
//
// The stored user name is the credential substitution of the name. The stored password is the
// substitution of the password, protected for the user (platform::CredentialProtector), since
// the substitution alone hides nothing; an empty value is an empty password.

#include "client_api/facade/client_api.h"

#include "client_api/facade/registry_class.h"
#include "platform/credential_protector.h"
#include "platform/numbers.h"
#include "trading/infrastructure/string_values.h"

#include <exception>

namespace orbiton {

CallingResultsEnum COrbitonClientAPI::SingleSignOn()
{
    try {
        const CRegistryClass registry;
        const QString key = QStringLiteral("Software\\Orbiton Trader");
        const auto read = [&](const char *name) {
            return registry.GetRegKeyValue(CRegistryClass::kCurrentUser, key, QString::fromLatin1(name));
        };
        const QString username = read("Username");
        const QString password = read("Password");
        const QString serverIP = read("ServerIP");
        const qint32 port = platform::roundToInt32(platform::leadingNumber(read("ServerPort")));

        const QString user = m_oStrValues->DeCode(username);
        const QString plain =
            password.isEmpty() ? QString() : m_oStrValues->DeCode(platform::CredentialProtector().unprotect(password));
        SetLoginInfo(user, plain, serverIP, port);
        Login();
        return SuccessResult;
    } catch (const std::exception &) {
        // Every failing step gives the one answer; what was done before it stays done.
        return NoPrivilegeResult;
    }
}

} // namespace orbiton
