/*
 * Tests for the files module, run against a fresh temporary folder that the fixture names in the
 * home environment variable before each test and clears after it, so dataFolder and dataPath
 * resolve inside that folder. Each test writes through writeTextLines or appendTextLine and reads
 * back, either as raw bytes through readAll or as lines through readTextLines. Together they check
 * case-insensitive lookup, the Latin-1 CR LF format, that a failed rewrite keeps the old file,
 * File faults that name the path, and owner-only permission bits.
 */
#include "platform/fault.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

// Returns the raw bytes so that encoding and line ends can be compared exactly; a file that cannot
// be opened gives an empty array instead of failing the test here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DataFolder : ::testing::Test
{
    void SetUp() override
    {
        // An assertion in SetUp stops the test when the temporary folder could not be made, so no
        // body runs without a folder.
        ASSERT_TRUE(dir.isValid());
        // The path goes in as UTF-8 bytes; TearDown unsets the variable so that other tests see
        // the default folder.
        qputenv("MARVANE_HOME", dir.path().toUtf8());
    }
    void TearDown() override { qunsetenv("MARVANE_HOME"); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(DataFolder, HomeVariableWinsAndLookupIgnoresLetterCase)
{
    EXPECT_EQ(dataFolder(), QDir(dir.path()).absolutePath());
    ASSERT_TRUE(QDir(dir.path()).mkpath("MANAGE"));
    writeTextLines(dir.filePath("MANAGE/Server.BUF"), {"x"});
    // The real spelling on disk comes back, whatever the letter case or separator of the request.
    EXPECT_EQ(dataPath("manage/SERVER.BUF"), dir.filePath("MANAGE/Server.BUF"));
    EXPECT_EQ(dataPath("manage\\server.buf"), dir.filePath("MANAGE/Server.BUF"));
    // A missing file keeps the given spelling under the folder found.
    EXPECT_EQ(dataPath("manage/settings.buf"), dir.filePath("MANAGE/settings.buf"));
    // Unsetting the variable mid-test shows the fallback, which is the folder of the running
    // executable.
    qunsetenv("MARVANE_HOME");
    EXPECT_EQ(dataFolder(), QCoreApplication::applicationDirPath());
}

TEST_F(DataFolder, LinesAreLatin1WithCrLfAndReadWithAnyLineEnd)
{
    const QString path = dir.filePath("a.txt");
    writeTextLines(path, {"one", QStringLiteral("caf\u00e9"), ""});
    // Every line ends in CR LF, the empty last line included, and é is the single Latin-1 byte E9.
    EXPECT_EQ(readAll(path), QByteArray("one\r\ncaf\xe9\r\n\r\n"));
    EXPECT_EQ(readTextLines(path), (QStringList{"one", QStringLiteral("caf\u00e9"), ""}));
    appendTextLine(path, "four");
    EXPECT_EQ(readTextLines(path).last(), "four");
    // LF, CR LF and a lone CR all end a line; in the next check, "a\n\nb\n" gives three lines
    // because a final line end adds no empty line, and empty text gives none.
    EXPECT_EQ(splitTextLines("a\nb\r\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(splitTextLines("a\n\nb\n"), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(splitTextLines("").isEmpty());
}

TEST_F(DataFolder, FailedRewriteLeavesTheOldFile)
{
    const QString path = dir.filePath("keep.txt");
    writeTextLines(path, {"original"});
    // A folder standing where the file should go cannot be replaced.
    QDir(dir.path()).mkdir("taken");
    // A folder in the way makes the write throw, and the folder itself survives.
    EXPECT_THROW(writeTextLines(dir.filePath("taken"), {"new"}), Fault);
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());

    // Without write right on the folder no new file can be made there; the probe detects a process
    // for which the rights are not enforced, and those checks are then skipped.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner); // no new files here
    const bool rightsIgnored = QFile(dir.filePath("probe")).open(QIODevice::WriteOnly);
    if (!rightsIgnored) {
        EXPECT_THROW(writeTextLines(path, {"new"}), Fault);
    }
    // Write right comes back before the read so the folder can still be cleaned up; the original
    // line must be unchanged.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!rightsIgnored) {
        EXPECT_EQ(readTextLines(path), QStringList{"original"});
    }
}

TEST_F(DataFolder, BadPathsGiveClearFaults)
{
    EXPECT_THROW(readTextLines(dir.filePath("missing.txt")), Fault);
    QDir(dir.path()).mkdir("folder");
    try {
        readTextLines(dir.filePath("folder"));
        FAIL();
    } catch (const Fault &f) {
        // The kind is File, and the message names the offending path.
        EXPECT_EQ(f.kind(), FaultKind::File);
        EXPECT_TRUE(f.message().contains("folder"));
    }
}

TEST_F(DataFolder, CredentialFilesAreOwnerOnly)
{
    // Reads only the permission bits; a failed stat answers 0777 so that the check fails rather
    // than passing.
    const auto mode = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0777u;
    };
    const QString path = dir.filePath("accounts.buf");
    writeTextLines(path, {"secret"}, FileAccess::OwnerOnly);
    // 0600 means read and write for the owner only; this holds after a rewrite and for a file
    // first made by an append.
    EXPECT_EQ(mode(path), 0600u);
    writeTextLines(path, {"rewritten"}, FileAccess::OwnerOnly);
    EXPECT_EQ(mode(path), 0600u);
    const QString appended = dir.filePath("log.buf");
    appendTextLine(appended, "x", FileAccess::OwnerOnly);
    EXPECT_EQ(mode(appended), 0600u);
}
