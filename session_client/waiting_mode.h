#pragma once
// The session's waiting state, as its WaitingMode event reports it. Apart from the session so that
// the client API can hand the same enumeration on without its users reaching into the session.

#include <QtGlobal>

namespace qdc {

enum WaitingModeEnum : qint32 {
    NormalMode = 0,     // nothing outstanding
    WaitingMode = 1,    // requests queued
    ConnectingMode = 2, // connecting or logging in
};

} // namespace qdc
