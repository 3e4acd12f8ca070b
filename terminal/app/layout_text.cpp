/*
 * Turns the layout file's two lines into and out of Base64 text of a stamped QDataStream: a 32-bit
 * magic, a 16-bit version, then the payload. Docking lines hold a SHA-256 digest of the state plus
 * the serialized saved room, then both of them. Interface lines hold a mode byte and the ribbon
 * tab. Every reader returns nullopt for bad Base64, a wrong magic or version, a stream error,
 * trailing bytes or out-of-range values, so callers get a fully checked value or nothing.
 */
#include "terminal/app/layout_text.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include <utility>

namespace marvane {

namespace {

constexpr quint32 dockingMagic = 0x4d444c31; // "MDL1"
constexpr quint32 interfaceMagic = 0x4d434931; // "MCI1"
constexpr quint16 firstVersion = 1;
constexpr quint16 dockingVersion = 2; // the saved room after the state
// Sizes beyond these are not of a screen.
constexpr int largestSize = 100000;
// A saved room that lists more panes than this is refused as a whole.
constexpr qsizetype mostPanes = 64;

QByteArray digest(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// Base64 text of a stamped stream: magic, version, then what `write` puts on it.
template <typename Write>
QString streamLine(quint32 magic, quint16 version, Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Writer and readers fix the same stream version, so the byte layout of QSize, QMap and
    // QByteArray is the same at save and at load.
    out.setVersion(QDataStream::Qt_6_0);
    out << magic << version;
    write(out);
    return base64Line(bytes);
}

// What `read` makes of a stamped stream of its version, when the line is Base64, carries the
// magic, and the stream ends exactly where `read` stops.
template <typename Read>
auto readStreamLine(const QString &line, quint32 magic, Read read)
    -> decltype(read(std::declval<QDataStream &>(), quint16()))
{
    const std::optional<QByteArray> bytes = fromBase64Line(line);
    if (!bytes)
        return std::nullopt;
    QDataStream in(*bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 stamp = 0;
    quint16 version = 0;
    in >> stamp >> version;
    if (stamp != magic)
        return std::nullopt;
    auto result = read(in, version);
    // This is checked after read, so a payload cut short, or followed by extra bytes, is refused
    // even when read built a value.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return result;
}

// least is 1 for the room and 0 for panes: a pane may be 0x0 but the room may not. For example,
// 1920x1080 passes, while 0x1080 and 200000x10 fail.
bool screenSize(QSize size, int least)
{
    return size.width() >= least && size.height() >= least && size.width() <= largestSize &&
           size.height() <= largestSize;
}

QByteArray savedRoomBytes(const SavedRoom &saved)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << saved.room << saved.panes;
    return bytes;
}

std::optional<SavedRoom> savedRoomOf(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    SavedRoom saved;
    in >> saved.room >> saved.panes;
    if (in.status() != QDataStream::Ok || !in.atEnd() || !screenSize(saved.room, 1) ||
        saved.panes.size() > mostPanes)
        return std::nullopt;
    for (const QSize &size : std::as_const(saved.panes)) {
        if (!screenSize(size, 0))
            return std::nullopt;
    }
    return saved;
}

} // namespace

QString base64Line(const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); }

std::optional<QByteArray> fromBase64Line(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // AbortOnBase64DecodingErrors makes any stray character fail instead of being skipped; the
    // trim before it lets a surrounding line end through.
    auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

QString encodeDockingState(const QByteArray &state, const SavedRoom &saved)
{
    return streamLine(dockingMagic, dockingVersion, [&](QDataStream &out) {
        // The room is serialized once, and the same bytes are hashed and written, so the reader's
        // digest of state + room matches.
        const QByteArray room = savedRoomBytes(saved);
        out << digest(state + room) << state << room;
    });
}

std::optional<DockingLayout> decodeDockingState(const QString &line)
{
    return readStreamLine(line, dockingMagic, [](QDataStream &in, quint16 version) -> std::optional<DockingLayout> {
        if (version != firstVersion && version != dockingVersion)
            return std::nullopt;
        QByteArray sum, state, room;
        in >> sum >> state;
        if (version == dockingVersion)
            in >> room;
        if (sum != digest(state + room))
            return std::nullopt;
        DockingLayout layout{state, std::nullopt};
        if (version == dockingVersion) {
            // A version-2 line whose room fails the size checks is refused entirely rather than
            // kept without its room.
            layout.saved = savedRoomOf(room);
            if (!layout.saved)
                return std::nullopt;
        }
        return layout;
    });
}

QString encodeInterfaceState(const InterfaceState &state)
{
    return streamLine(interfaceMagic, firstVersion, [&state](QDataStream &out) {
        // simple goes out as 1 or 0; the reader refuses any other byte and any negative tab.
        out << quint8(state.simple ? 1 : 0) << qint32(state.ribbonTab);
    });
}

std::optional<InterfaceState> decodeInterfaceState(const QString &line)
{
    return readStreamLine(line, interfaceMagic, [](QDataStream &in, quint16 version) -> std::optional<InterfaceState> {
        if (version != firstVersion)
            return std::nullopt;
        quint8 mode = 0;
        qint32 tab = 0;
        in >> mode >> tab;
        if (mode > 1 || tab < 0)
            return std::nullopt;
        return InterfaceState{mode == 1, tab};
    });
}

} // namespace marvane
