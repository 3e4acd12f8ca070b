// The terminal's own files fed with arbitrary bytes: the server file, a saved-accounts line and
// an account-list file must read into defined values, never crash, and write back what they read.
#include "terminal/sessions/account_list_file.h"
#include "terminal/sessions/saved_account_line.h"
#include "terminal/sessions/server_file.h"

#include "platform/credential_protector.h"
#include "trading/infrastructure/file_process.h"
#include "trading/infrastructure/string_values.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    kestro::CFileProcess files;
    kestro::CStringValues strings;
    platform::CredentialProtector protector{dir.filePath(QStringLiteral("key"))};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Fixture fixture;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fixture.dir.filePath(QStringLiteral("SERVER.BUF"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }
    const marvane::ServerFile read = marvane::readServerFile(fixture.files, path);
    const QString line = marvane::serverListLine(read.entries);
    if (read.entries.isEmpty() != line.isEmpty())
        std::abort();

    // The same bytes as an account-list file: every line reads into fields or is skipped, and a
    // password field stored again gives the same password.
    if (const auto lines = marvane::readAccountList(path)) {
        for (const QString &listLine : *lines) {
            const auto fields = marvane::parseAccountListLine(listLine);
            if (!fields)
                continue;
            const QString stored = marvane::protectedField(fixture.protector, fields->passwordField);
            if (marvane::passwordOfField(fixture.protector, stored).password !=
                marvane::passwordOfField(fixture.protector, fields->passwordField).password)
                std::abort();
        }
    }

    const QString text = QString::fromLatin1(bytes);
    if (const auto account = marvane::readSavedAccountLine(text, fixture.strings, fixture.protector)) {
        // What was read writes a line that reads back the same.
        const QString again = marvane::savedAccountLine(*account, fixture.strings, fixture.protector);
        const auto back = marvane::readSavedAccountLine(again, fixture.strings, fixture.protector);
        if (!back || back->password != account->password.toUpper() || back->autoLogin != account->autoLogin
            || back->account != account->account)
            std::abort();
    }
    return 0;
}
