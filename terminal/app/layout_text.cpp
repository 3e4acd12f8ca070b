#include "terminal/app/layout_text.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace marvane {

namespace {

constexpr quint32 dockingMagic = 0x4d444c31; // "MDL1"
constexpr quint32 interfaceMagic = 0x4d434931; // "MCI1"
constexpr quint16 lineVersion = 1;

QByteArray digest(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// Base64 text of a stamped stream: magic, version, then what `write` puts on it.
template <typename Write>
QString streamLine(quint32 magic, Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << magic << lineVersion;
    write(out);
    return base64Line(bytes);
}

// What `read` makes of a stamped stream, when the line is Base64, carries the stamp, and the
// stream ends exactly where `read` stops.
template <typename Read>
auto readStreamLine(const QString &line, quint32 magic, Read read) -> decltype(read(std::declval<QDataStream &>()))
{
    const std::optional<QByteArray> bytes = fromBase64Line(line);
    if (!bytes)
        return std::nullopt;
    QDataStream in(*bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 stamp = 0;
    quint16 version = 0;
    in >> stamp >> version;
    if (stamp != magic || version != lineVersion)
        return std::nullopt;
    auto result = read(in);
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return result;
}

} // namespace

QString base64Line(const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); }

std::optional<QByteArray> fromBase64Line(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

QString encodeDockingState(const QByteArray &state)
{
    return streamLine(dockingMagic, [&state](QDataStream &out) { out << digest(state) << state; });
}

std::optional<QByteArray> decodeDockingState(const QString &line)
{
    return readStreamLine(line, dockingMagic, [](QDataStream &in) -> std::optional<QByteArray> {
        QByteArray sum, state;
        in >> sum >> state;
        if (sum != digest(state))
            return std::nullopt;
        return state;
    });
}

QString encodeInterfaceState(const InterfaceState &state)
{
    return streamLine(interfaceMagic, [&state](QDataStream &out) {
        out << quint8(state.simple ? 1 : 0) << qint32(state.ribbonTab);
    });
}

std::optional<InterfaceState> decodeInterfaceState(const QString &line)
{
    return readStreamLine(line, interfaceMagic, [](QDataStream &in) -> std::optional<InterfaceState> {
        quint8 mode = 0;
        qint32 tab = 0;
        in >> mode >> tab;
        if (mode > 1 || tab < 0)
            return std::nullopt;
        return InterfaceState{mode == 1, tab};
    });
}

} // namespace marvane
