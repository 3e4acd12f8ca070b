#pragma once
// The sixteen built-in low-level tokens and the protocol's error codes.
// Wire strings are opaque 26-character texts; the framing translates between them and ids.

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace qdg {

enum LowLevelTokensEnum : qint16 {
    UNDEFINED = 0,
    LOGIN_TOKEN = 1,
    RESULT_LOST_TOKEN = 2,
    RESULT_OK_TOKEN = 3,
    RESULT_TOKEN = 4,
    ERROR_TOKEN = 5,
    RESULT_COUNT_TOKEN = 6,
    NO_ROWS_TOKEN = 7,
    CONNECT_HANDCHAKE_TOKEN = 8,
    MESSAGE_TOKEN = 9,
    SESSION_LOGGED_ON_TOKEN = 10,
    SESSION_LOGGED_OFF_TOKEN = 11,
    DISCONNECT_TOKEN = 12,
    TIME_TOKEN = 13,
    ROUT_SERVER_TOKEN = 14,
    GENERATE_DEMO_ACCOUNT = 15,
};

enum ErrorsEnum : qint32 {
    INVALID_SID_ERR = -500,
    UNKNOWN_COMMAND_ERR = -501,
    INVALID_PARAMETERS_ERR = -502,
};

namespace lowlevel {

inline constexpr qint16 TokenCount = 16;

// Wire string of a built-in token id 0 to 15; empty text for any other id.
QStringView wireString(qint16 id);
// The string written for an unknown token (id 0).
inline QStringView undefinedString() { return wireString(UNDEFINED); }
// Id 1 to 15 whose wire string equals text exactly; -1 when none does (the UNDEFINED string included).
qint16 idOfString(QStringView text);
// Id 0 to 15 whose wire string equals text exactly; -1 when none does.
qint16 idOfStringWithUndefined(QStringView text);

} // namespace lowlevel

} // namespace qdg
