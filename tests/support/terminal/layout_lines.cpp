/*
 * Builds a first-version layout line: a fixed 32-bit marker, format number 1, the SHA-256 digest
 * of the state and then the state itself, streamed and base64-encoded.
 */
#include "tests/support/terminal/layout_lines.h"

#include "terminal/app/layout_text.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace testsupport {

QString firstVersionDockingLine(const QByteArray &state)
{
    QByteArray line;
    QDataStream out(&line, QIODevice::WriteOnly);
    // Pinning the stream version keeps the bytes the same whatever Qt version runs the test.
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(0x4d444c31) << quint16(1) << QCryptographicHash::hash(state, QCryptographicHash::Sha256) << state;
    return marvane::base64Line(line);
}

} // namespace testsupport
