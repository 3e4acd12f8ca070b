#pragma once
// Edits of the terminal's own files: the server list file after a re-route, and the
// saved-accounts file when an account is removed.

#include <QString>

namespace marvane {

class Terminal;

// Replaces the old server address by the new one in manage/SERVER.BUF: the address items of
// line 1 and the address before ":" on line 2 that are exactly oldAddress (blanks around an
// item kept), nothing else; an address that merely contains the old one stays. The file is
// rewritten in one step, and only when something changed. A missing file changes nothing.
// Returns false, touching nothing, when newAddress is no host name or address
// (platform::isHostOrAddress). A file that cannot be read or written raises a Fault (File).
[[nodiscard]] bool ReplaceInServerFile(const QString &oldAddress, const QString &newAddress);

// Deletes from the saved-accounts file (SavedAccountsPath) every line whose user name (without
// regard to letter case) and account are those of the accounts-list row with that key, in one
// rewrite that keeps the file owner-only. Nothing happens without such a row or file; a file
// that cannot be read or written is said in the journal and stays as it was.
void RemoveSavedAccountLine(Terminal &terminal, const QString &rowKey);

} // namespace marvane
