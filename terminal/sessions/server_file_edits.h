#pragma once
// Edits of the terminal's own files: the server list file after a re-route, and the
// saved-accounts file when an account is removed; and the saved line of an account's row.

#include "terminal/sessions/saved_account_line.h"

#include <QString>

#include <optional>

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

// The first line of the saved-accounts file that names the account of that row, matched as
// RemoveSavedAccountLine matches it, its password not read; none when the row is not saved (no
// such row, file or line, or a file that cannot be read).
std::optional<SavedAccount> SavedLineOfRow(Terminal &terminal, const QString &rowKey);

} // namespace marvane
