/*
 * Tests the text-file helper against a fresh temporary folder per test: opening, appending and
 * closing output files, reading numbered lines, counting and deleting lines, and removing files.
 * The folder is both where the helper writes and where each test reads back the raw bytes, so line
 * terminators are checked exactly. The last test shrinks the process's file-size limit so that a
 * rewrite fails part-way, and then checks that the original file is untouched.
 */
#include "trading/infrastructure/file_process.h"

#include "platform/fault.h"
#include "tests/support/temp_data_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace kestro;

namespace {

// Each test gets its own temporary folder and a new helper, so an output file left open by one
// test cannot leak into another.
class TradingFileProcess : public ::testing::Test
{
protected:
    testsupport::TempDataFolder folder;
    CFileProcess files;
};

} // namespace

TEST_F(TradingFileProcess, OpeningClosesTheFileOpenBefore)
{
    // An empty returned text means the open succeeded; the test stops here otherwise, because the
    // later reads would be meaningless.
    ASSERT_EQ(files.OpenFile(folder.filePath("first.txt"), OUTPUT_TYPE), "");
    files.AddEntry("one");
    // Opening a second file while the first is still open must flush and close the first, or "one"
    // would never reach first.txt.
    ASSERT_EQ(files.OpenFile(folder.filePath("second.txt"), OUTPUT_TYPE), "");
    files.AddEntry("two");
    files.CloseFile();
    // Every entry is written with a CR LF terminator, whatever the platform.
    EXPECT_EQ(folder.read("first.txt"), "one\r\n");
    EXPECT_EQ(folder.read("second.txt"), "two\r\n");
    EXPECT_EQ(files.FileName(), folder.filePath("second.txt"));
}

TEST_F(TradingFileProcess, ClosingIsSafeWhenNothingIsOpen)
{
    EXPECT_NO_THROW(files.CloseFile());
    EXPECT_NO_THROW(files.CloseFile());
}

TEST_F(TradingFileProcess, GetLineReportsInsteadOfRaising)
{
    folder.write("two.txt", "first\r\nsecond\r\n");
    QString line = QStringLiteral("unchanged");
    EXPECT_EQ(files.GetLine(folder.filePath("two.txt"), 3, line), ReadFail);
    EXPECT_EQ(line, "unchanged");
    EXPECT_EQ(files.GetLine(folder.filePath("missing.txt"), 1, line), ReadFail);
    EXPECT_EQ(line, "unchanged");
    EXPECT_EQ(files.GetLine(folder.filePath("two.txt"), 2, line), ReadSuccess);
    EXPECT_EQ(line, "second");
    EXPECT_EQ(files.GetLine(folder.filePath("two.txt"), 0, line), ReadSuccess);
    EXPECT_EQ(line, "");
    // GetEntry is the raising variant; on a missing file it throws a platform::Fault instead of
    // returning a status.
    EXPECT_THROW(files.GetEntry(folder.filePath("missing.txt"), 1), platform::Fault);
}

TEST_F(TradingFileProcess, ReadsEveryKindOfLineEnd)
{
    // Each line uses a different ending (CR LF, LF, lone CR), and the last line has none. Each of
    // these counts as one line.
    folder.write("mixed.txt", "crlf\r\nlf\ncr\rlast");
    QString line;
    const char *expected[] = {"crlf", "lf", "cr", "last"};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(files.GetLine(folder.filePath("mixed.txt"), n, line), ReadSuccess);
        EXPECT_EQ(line, expected[n - 1]);
    }
    EXPECT_EQ(files.NumberOfLinesInFile(folder.filePath("mixed.txt")), 4);

    files.DeleteLine(folder.filePath("mixed.txt"), 2);
    EXPECT_EQ(folder.read("mixed.txt"), "crlf\r\ncr\r\nlast\r\n");
}

TEST_F(TradingFileProcess, RemoveFileDeletesReadOnlyFilesAndIgnoresMissingOnes)
{
    folder.write("locked.txt", "x\r\n");
    // The file is made owner-read-only, so the removal must succeed despite the missing write
    // permission.
    QFile::setPermissions(folder.filePath("locked.txt"), QFileDevice::ReadOwner);
    files.RemoveFile(folder.filePath("locked.txt"));
    EXPECT_FALSE(QFile::exists(folder.filePath("locked.txt")));
    // A second removal of the now-missing file, and a removal with an empty path, must both do
    // nothing rather than raise.
    EXPECT_NO_THROW(files.RemoveFile(folder.filePath("locked.txt")));
    EXPECT_NO_THROW(files.RemoveFile(QString()));
}

// A write that fails half-way (here: the process may not grow a file past 16 bytes) must leave
// the file as it was, not cut short.
TEST_F(TradingFileProcess, FailedDeleteLineLeavesTheOriginalWhole)
{
    const QByteArray original = "a first line of text\r\na second line of text\r\na third line\r\n";
    folder.write("keep.txt", original);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By POSIX default, SIGXFSZ kills a process that writes past RLIMIT_FSIZE. Ignoring it makes
    // the oversized write fail with an error, which the helper must turn into a Fault.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 16 bytes is less than even the first kept line (22 bytes with its CR LF), so the rewrite of
    // the file fails on its first write.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        files.DeleteLine(folder.filePath("keep.txt"), 3);
    } catch (const platform::Fault &) {
        raised = true;
    }
    // The limit and the handler are restored before any expectation is checked, so the rest of the
    // test run can write files normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(folder.read("keep.txt"), original);
}
