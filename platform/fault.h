#pragma once
// The error raised to a caller: a kind and a message. Caught only at the system's trap points.

#include <QString>
#include <stdexcept>

namespace platform {

enum class FaultKind {
    InvalidProcedureCall, // invalid procedure call or argument
    Overflow,
    Subscript,            // subscript or position out of range
    TypeMismatch,
    InvalidArgument,
    File,
    Object,               // object missing or not set
    Network,
    Crypto,
};

class Fault : public std::runtime_error
{
public:
    Fault(FaultKind kind, const QString &message);

    FaultKind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // The classic runtime error number of the kind (5, 6, 9, 13, ...), for callers that test it.
    int number() const;
    static QString kindName(FaultKind kind);

private:
    FaultKind m_kind;
    QString m_message;
};

// What went wrong, in words: a Fault's message, else the exception's own text.
QString faultMessage(const std::exception &e);

} // namespace platform
