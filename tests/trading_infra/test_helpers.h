/*
 * Gives googletest printers for QString and QStringList, so failed expectations show quoted text.
 * Also gives EXPECT_FAULT, which runs a statement and compares the kind of the platform::Fault it
 * throws. If the statement throws nothing, a failure naming the statement is added. Exceptions of
 * other types are not caught and leave the test.
 */
#pragma once
// Helpers for the trading library's tests: fault expectations and readable Qt values in
// failure messages.

#include "platform/fault.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>

// The printers sit inside Qt's namespace, so googletest's argument-dependent lookup finds them for
// Qt types.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A list prints in braces as quoted, comma-separated items, for example {"a", "b"}.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << '}';
}
QT_END_NAMESPACE

// Expects statement to raise a platform::Fault of the given kind.
#define EXPECT_FAULT(statement, faultKind)                                                  \
    do {                                                                                    \
        try {                                                                               \
            statement;                                                                      \
            ADD_FAILURE() << "no fault from " #statement;                                   \
        } catch (const platform::Fault &fault) {                                            \
            EXPECT_EQ(fault.kind(), faultKind) << #statement;                               \
        }                                                                                   \
    } while (false)
