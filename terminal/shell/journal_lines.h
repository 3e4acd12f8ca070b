#pragma once
// The journal as its writers see it: a new line with the time, the account and the message, and a
// look at what the journal already shows. The journal pane keeps the lines; code that only writes
// to the journal reaches it through this face and needs nothing of the pane.

#include <QString>

#include <optional>

namespace marvane {

class JournalLines
{
public:
    // A line at the top with the time now; account 0 for none. The flag has no effect on what
    // is shown. Gives the line, by which Renew finds it.
    virtual qint64 Add(const QString &message, qint32 account, bool icon) = 0;
    // The line moves to the top with the time now and `message`, keeping its account; gives the
    // line as it is found from now on, none when the journal shows the line no more.
    virtual std::optional<qint64> Renew(qint64 line, const QString &message) = 0;
    // Whether the message of a line shown holds `part`.
    virtual bool Shows(const QString &part) const = 0;

protected:
    ~JournalLines() = default;
};

} // namespace marvane
