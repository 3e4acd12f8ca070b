/*
 * Wraps layout data in a versioned frame before the Base64 step. The docking frame holds a magic
 * number, a version, a SHA-256 of the state and the state itself; the interface frame holds a
 * magic number, a version, a mode byte and the tab. Decoding reads the same fields with the same
 * stream version. It refuses any line that fails to read cleanly, has bytes left over or does not
 * match.
 */
#include "terminal/shell/layout_text.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace marvane {

namespace {
constexpr quint32 dockingMagic = 0x4d444c31; // "MDL1"
constexpr quint16 dockingVersion = 1;
constexpr quint32 interfaceMagic = 0x4d434931; // "MCI1"
constexpr quint16 interfaceVersion = 1;

QByteArray digest(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }
} // namespace

QString base64Line(const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); }

std::optional<QByteArray> fromBase64Line(const QString &line)
{
    // Surrounding whitespace such as a line end is dropped; a blank line gives nullopt.
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Aborting on errors rejects any character outside the Base64 alphabet instead of skipping it.
    auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

QString encodeDockingState(const QByteArray &state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is pinned so that writer and reader agree on the byte format.
    out.setVersion(QDataStream::Qt_6_0);
    out << dockingMagic << dockingVersion << digest(state) << state;
    return base64Line(bytes);
}

std::optional<QByteArray> decodeDockingState(const QString &line)
{
    const std::optional<QByteArray> bytes = fromBase64Line(line);
    if (!bytes)
        return std::nullopt;
    QDataStream in(*bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    QByteArray sum, state;
    in >> magic >> version >> sum >> state;
    // atEnd rejects trailing bytes, and the digest check refuses a state changed after it was
    // written.
    if (in.status() != QDataStream::Ok || !in.atEnd() || magic != dockingMagic || version != dockingVersion
        || sum != digest(state))
        return std::nullopt;
    return state;
}

QString encodeInterfaceState(const InterfaceState &state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    // simple is stored as one byte, 0 or 1, and the tab as a signed 32-bit number.
    out << interfaceMagic << interfaceVersion << quint8(state.simple ? 1 : 0) << qint32(state.ribbonTab);
    return base64Line(bytes);
}

std::optional<InterfaceState> decodeInterfaceState(const QString &line)
{
    const std::optional<QByteArray> bytes = fromBase64Line(line);
    if (!bytes)
        return std::nullopt;
    QDataStream in(*bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    quint8 mode = 0;
    qint32 tab = 0;
    in >> magic >> version >> mode >> tab;
    if (in.status() != QDataStream::Ok || !in.atEnd() || magic != interfaceMagic || version != interfaceVersion
        || mode > 1 || tab < 0)
        return std::nullopt;
    return InterfaceState{mode == 1, tab};
}

} // namespace marvane
