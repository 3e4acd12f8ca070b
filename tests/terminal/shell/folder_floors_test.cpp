// The terminal's folders have floors: shell/ is the ground and includes nothing of the terminal
// above it, and the panes and the sessions reach each other only through what shell/ declares.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// "file: include" for every include of a terminal file from `folders` found in `folder`.
QStringList includesOf(const QString &folder, const QStringList &folders)
{
    const QDir root(QStringLiteral(MARVANE_TEST_DATA "/../../terminal/") + folder);
    EXPECT_TRUE(root.exists()) << root.path().toStdString();
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"terminal/(%1)/[^"]+")")
                                         .arg(folders.join(QLatin1Char('|'))),
                                     QRegularExpression::MultilineOption);
    QStringList found;
    for (const QString &name : root.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile file(root.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();)
            found << name + QStringLiteral(": ") + match.next().captured(0).trimmed();
    }
    return found;
}

} // namespace

TEST(FolderFloors, ShellIncludesNothingAboveIt)
{
    const QStringList found = includesOf(QStringLiteral("shell"), {"app", "sessions", "panes"});
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(FolderFloors, PanesIncludeNoSessionFile)
{
    const QStringList found = includesOf(QStringLiteral("panes"), {"sessions"});
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(FolderFloors, SessionsIncludeNoPaneFile)
{
    const QStringList found = includesOf(QStringLiteral("sessions"), {"panes"});
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
