/*
 * Checks two notifiers: the system runtime's, caught here by a Qt message handler that keeps only
 * warning texts, and the fake runtime's, whose every copy appends to one list held by the fake.
 * The system test installs the handler before notifying and puts the previous one back before
 * asserting, so later output is not collected.
 */
#include "platform/runtime.h"
#include "tests/support/fake_runtime.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

} // namespace

TEST(Runtime, SystemNotifierWritesTheTextAsAWarning)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const auto rt = platform::Runtime::system();
    ASSERT_TRUE(rt.notify);
    rt.notify(QStringLiteral("Could not login without any account"), QString());
    rt.notify(QStringLiteral("Version too old"), QStringLiteral("Orbiton"));
    qInstallMessageHandler(previous);

    ASSERT_EQ(g_warnings.size(), 2);
    EXPECT_EQ(g_warnings[0], QStringLiteral("Could not login without any account"));
    // With a title, the test only checks that the warning contains both the text and the title, so
    // it holds whatever way the two are joined.
    EXPECT_TRUE(g_warnings[1].contains(QStringLiteral("Version too old")));
    EXPECT_TRUE(g_warnings[1].contains(QStringLiteral("Orbiton")));
}

TEST(FakeRuntime, RecordsEveryNoticeFromEveryCopyOfItsRuntime)
{
    testsupport::FakeRuntime fake;
    const auto first = fake.runtime();
    const auto second = fake.runtime();
    first.notify(QStringLiteral("one"), QString());
    second.notify(QStringLiteral("two"), QStringLiteral("Title"));
    auto copied = first;
    copied.notify(QStringLiteral("one"), QString()); // repeats are kept, not merged

    const std::vector<testsupport::Notice> expected{
        {QStringLiteral("one"), QString()},
        {QStringLiteral("two"), QStringLiteral("Title")},
        {QStringLiteral("one"), QString()},
    };
    // Notices from both runtimes and from the copy land in one list in call order, so all three
    // write to the fake's shared storage.
    EXPECT_EQ(fake.notices(), expected);
    fake.clearNotices();
    EXPECT_TRUE(fake.notices().empty());
}
