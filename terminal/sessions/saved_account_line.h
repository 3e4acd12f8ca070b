#pragma once
// One line of the saved-accounts file manage/Acountinfo.buf: four fields joined by ",".
//   1  the user name, upper-cased, through the credential substitution CStringValues::Code
//   2  the password, upper-cased, protected with the platform's credential protector (a mark and
//      Base64, which hold no ","); never kept with the substitution alone
//   3  the account number as decimal text, through the substitution
//   4  "True" when the account logs in by itself at start-up, else "False", in clear
// The layout of the line is unchanged from files written before passwords were protected, so
// those still load: a field 2 that does not unprotect and whose decoding is upper-case text, as
// that writer's always is, is read as substituted text. Any other field 2 that does not unprotect
// (the key missing, damaged or another one; the field marked, cut or damaged) is a password that
// cannot be decrypted: it is never read as anything else.

#include "general/substitution_alphabets.h"

#include <QString>

#include <optional>

namespace kestro {
class CStringValues;
}
namespace platform {
class CredentialProtector;
}

namespace marvane {

struct SavedAccount
{
    QString userName;
    QString password;
    qint32 account = 0;
    bool autoLogin = false;
};

QString savedAccountLine(const SavedAccount &account, const kestro::CStringValues &strings,
                         const platform::CredentialProtector &protector);
// None for a line with fewer than four fields; fields after the fourth are ignored. The account
// is the leading number of its decoded field (0 when there is none); only "True", in any letter
// case, logs in by itself.
std::optional<SavedAccount> readSavedAccountLine(const QString &line, const kestro::CStringValues &strings,
                                                 const platform::CredentialProtector &protector);

// Reads the lines of one file with the substitution's alphabets read once (each Code/DeCode of
// the string values reads them from the settings).
class SavedAccountReader
{
public:
    SavedAccountReader(const kestro::CStringValues &strings, const platform::CredentialProtector &protector);

    // As readSavedAccountLine. A password that cannot be decrypted is left empty, and
    // `passwordProblem`, when given, says why (it is emptied otherwise); an empty field 2 gives
    // an empty password and no problem.
    std::optional<SavedAccount> read(const QString &line, QString *passwordProblem = nullptr) const;
    // The same with the password left empty, not decrypted: enough to tell which account a
    // line names.
    std::optional<SavedAccount> readNamed(const QString &line) const;
    // readNamed for a line the start-up lists, and none for any other: its flag "True" or
    // "False" (in any letter case, blanks around it), its user name not blank and its account
    // field a whole number and nothing else.
    std::optional<SavedAccount> readListed(const QString &line) const;
    // One substituted field in clear.
    QString decode(const QString &field) const;

private:
    // readNamed, or with `listedOnly` readListed.
    std::optional<SavedAccount> readFields(const QString &line, bool listedOnly) const;

    const kestro::CStringValues &m_strings;
    const platform::CredentialProtector &m_protector;
    qdg::SubstitutionAlphabets m_alphabets;
};

} // namespace marvane
