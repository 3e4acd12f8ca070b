#include "terminal/sessions/saved_account_line.h"

#include "terminal/shell/whole_numbers.h"

#include "platform/credential_protector.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/infrastructure/string_values.h"

#include <QStringList>

namespace marvane {

QString savedAccountLine(const SavedAccount &account, const kestro::CStringValues &strings,
                         const platform::CredentialProtector &protector)
{
    return QStringList{strings.Code(account.userName.toUpper()), protector.protect(account.password.toUpper()),
                       strings.Code(platform::numberText(account.account)), platform::booleanText(account.autoLogin)}
        .join(u',');
}

std::optional<SavedAccount> readSavedAccountLine(const QString &line, const kestro::CStringValues &strings,
                                                 const platform::CredentialProtector &protector)
{
    const QStringList fields = line.split(u',');
    if (fields.size() < 4)
        return std::nullopt;
    SavedAccount account;
    account.userName = strings.DeCode(fields[0]);
    try {
        account.password = protector.unprotect(fields[1]);
    } catch (const platform::Fault &) {
        account.password = strings.DeCode(fields[1]); // written before passwords were protected
    }
    account.account = leadingInt32(strings.DeCode(fields[2]));
    account.autoLogin = fields[3].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return account;
}

} // namespace marvane
