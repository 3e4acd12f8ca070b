/*
 * Writes and reads one line of the saved-accounts file. savedAccountLine upper-cases the user name
 * and password, substitutes the name and account number, protects the password and joins the four
 * fields with commas. Reading goes through SavedAccountReader, which takes the substitution
 * alphabets once so many lines decode without reading them again. readFields splits the line and
 * decodes the name and account, with stricter checks for readListed. read then hands field 2 to
 * readStoredPassword, with a fallback that accepts an upper-case substituted decoding.
 */
#include "terminal/sessions/saved_account_line.h"

#include "terminal/sessions/stored_password.h"
#include "terminal/shell/whole_numbers.h"

#include "platform/credential_protector.h"
#include "platform/numbers.h"
#include "trading/infrastructure/string_values.h"

#include <QStringList>

namespace marvane {

QString savedAccountLine(const SavedAccount &account, const kestro::CStringValues &strings,
                         const platform::CredentialProtector &protector)
{
    // Upper-casing comes before encoding, so a read gives back upper-case user names and
    // passwords. The account number becomes text before Code substitutes it, and the flag from
    // booleanText is left unsubstituted.
    return QStringList{strings.Code(account.userName.toUpper()), protector.protect(account.password.toUpper()),
                       strings.Code(platform::numberText(account.account)), platform::booleanText(account.autoLogin)}
        .join(u',');
}

std::optional<SavedAccount> readSavedAccountLine(const QString &line, const kestro::CStringValues &strings,
                                                 const platform::CredentialProtector &protector)
{
    // Each call builds a new reader and so reads the alphabets again; to read a whole file, keep
    // one SavedAccountReader.
    return SavedAccountReader(strings, protector).read(line);
}

// The alphabets are fetched here, once per reader, and are kept for every decode it does.
SavedAccountReader::SavedAccountReader(const kestro::CStringValues &strings,
                                       const platform::CredentialProtector &protector)
    : m_strings(strings), m_protector(protector), m_alphabets(qdg::substitutionAlphabets())
{
}

QString SavedAccountReader::decode(const QString &field) const
{
    // Maps each character from the permuted alphabet back to the plain one, which reverses Code's
    // substitution.
    return m_strings.Translate(field, m_alphabets.permuted, m_alphabets.plain);
}

std::optional<SavedAccount> SavedAccountReader::readNamed(const QString &line) const
{
    return readFields(line, /*listedOnly*/ false);
}

std::optional<SavedAccount> SavedAccountReader::readListed(const QString &line) const
{
    return readFields(line, /*listedOnly*/ true);
}

std::optional<SavedAccount> SavedAccountReader::readFields(const QString &line, bool listedOnly) const
{
    const QStringList fields = line.split(u',');
    // For example "A,B,C" splits into three fields and gives none; a fifth or later field is never
    // read.
    if (fields.size() < 4)
        return std::nullopt;
    // Blanks around the flag are no part of it, as the start-up's check of the line reads it.
    const QString flag = fields[3].trimmed();
    SavedAccount account;
    account.userName = decode(fields[0]);
    const QString number = decode(fields[2]);
    // leadingInt32 accepts a leading number, so "123x" reads as 123 here, while readListed's
    // strictInt32 check drops that line.
    account.account = leadingInt32(number);
    account.autoLogin = flag.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    // In listed mode a flag other than True or False, such as "yes", drops the line, as does a
    // blank user name or an account field that is not a plain whole number.
    if (listedOnly && ((!account.autoLogin && flag.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0) ||
                       account.userName.trimmed().isEmpty() || !strictInt32(number)))
        return std::nullopt;
    return account;
}

std::optional<SavedAccount> SavedAccountReader::read(const QString &line, QString *passwordProblem) const
{
    if (passwordProblem)
        passwordProblem->clear();
    // readNamed leaves the password empty; it is filled only below, once the line has all four
    // fields.
    std::optional<SavedAccount> account = readNamed(line);
    if (!account)
        return std::nullopt;
    const StoredPassword stored =
        readStoredPassword(m_protector, line.section(u',', 1, 1), [this](const QString &field) -> std::optional<QString> {
            // Written before passwords were protected: the upper-cased password substituted, so
            // its decoding holds no lower-case letter, where a cut or damaged protector text
            // (Base64 of random bytes) all but surely holds several.
            const QString password = decode(field);
            if (password != password.toUpper())
                return std::nullopt;
            return password;
        });
    account->password = stored.password;
    // The problem was emptied at the start, so a caller that reuses the string never sees one left
    // from an earlier line.
    if (passwordProblem)
        *passwordProblem = stored.problem;
    return account;
}

} // namespace marvane
