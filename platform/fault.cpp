/*
 * Builds the exception raised for errors a caller can see, pairing a kind with a message. what()
 * carries the kind's name in front of the message, while message() keeps the bare text. number()
 * maps each kind to a numeric error code, and faultMessage turns any caught exception into display
 * text.
 */
#include "platform/fault.h"

namespace platform {

// The base text is "<kind name>: <message>": kind File with "cannot read 'x'" gives "File error:
// cannot read 'x'". The bare message is also stored for message().
Fault::Fault(FaultKind kind, const QString &message)
    : std::runtime_error((kindName(kind) + QStringLiteral(": ") + message).toStdString()),
      m_kind(kind), m_message(message)
{
}

int Fault::number() const
{
    switch (m_kind) {
    case FaultKind::InvalidProcedureCall: return 5;
    case FaultKind::Overflow: return 6;
    case FaultKind::Subscript: return 9;
    case FaultKind::TypeMismatch: return 13;
    case FaultKind::File: return 75;
    case FaultKind::Object: return 91;
    case FaultKind::InvalidArgument: return 380;
    case FaultKind::Network: return 10000;
    case FaultKind::Crypto: return 10001;
    }
    // Reached only for a value outside the enumerators, such as one made by a cast; such a kind
    // has number 0.
    return 0;
}

QString Fault::kindName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::InvalidProcedureCall: return QStringLiteral("Invalid procedure call");
    case FaultKind::Overflow: return QStringLiteral("Overflow");
    case FaultKind::Subscript: return QStringLiteral("Subscript out of range");
    case FaultKind::TypeMismatch: return QStringLiteral("Type mismatch");
    case FaultKind::InvalidArgument: return QStringLiteral("Invalid argument");
    case FaultKind::File: return QStringLiteral("File error");
    case FaultKind::Object: return QStringLiteral("Object not set");
    case FaultKind::Network: return QStringLiteral("Network error");
    case FaultKind::Crypto: return QStringLiteral("Credential error");
    }
    // A value outside the enumerators gets the generic name "Error".
    return QStringLiteral("Error");
}

QString faultMessage(const std::exception &e)
{
    // A Fault gives its message without the kind prefix that what() holds. Any other exception
    // gives its what() text, decoded with the local 8-bit encoding.
    if (const auto *fault = dynamic_cast<const Fault *>(&e))
        return fault->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace platform
