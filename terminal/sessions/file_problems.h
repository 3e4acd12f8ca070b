#pragma once
// What is wrong with one of the operator's own files (a list that cannot be written, a server
// list or saved-accounts file that cannot be read, a credential key that is missing), said in
// the journal with the file's name. The terminal goes on without the file.

#include <QString>

namespace platform {
class Fault;
}

namespace marvane {

class Terminal;

// Said unless the journal still shows the same text.
void SayFileProblem(Terminal &terminal, const QString &text);
// The fault's message (it names the file) as a sentence, said unless the journal still shows
// an entry naming `path`: a file that cannot be written at start is not said again at every
// later write that fails.
void SayFileProblem(Terminal &terminal, const QString &path, const platform::Fault &fault);

} // namespace marvane
