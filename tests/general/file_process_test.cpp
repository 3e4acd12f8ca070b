/*
 * Tests CFileProcess against files in a temporary data folder, with file names given relative to
 * it. A file is opened with OpenFile for input, output or append, then read by line or
 * comma-separated item, or written with AddEntry until CloseFile. PutEntry, GetLine, GetEntry,
 * DeleteLine and NumberOfLinesInFile each open and close a file in one call. OpenFile reports
 * failures as a message string, while the one-call methods throw platform::Fault. Output-mode text
 * reaches disk only at close, replacing the file, and a failed write leaves the old content whole.
 */
#include "general/file_process.h"

#include "platform/fault.h"
#include "tests/support/temp_data_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using qdg::CFileProcess;

class FileProcessTest : public ::testing::Test
{
protected:
    // Reads lines until CurrentLine stops returning ReadSuccess, so both ReadEOF and ReadFail end
    // the loop, then closes the file.
    QStringList readAllLines(const QString &name)
    {
        QStringList lines;
        EXPECT_EQ(files.OpenFile(name, qdg::INPUT_TYPE), QString());
        QString line;
        while (files.CurrentLine(line) == qdg::ReadSuccess)
            lines.append(line);
        files.CloseFile();
        return lines;
    }

    testsupport::TempDataFolder home;
    CFileProcess files;
};

TEST_F(FileProcessTest, WriteModesAndReadingLines)
{
    // PutEntry creates the missing file and writes one line ended by CR LF.
    EXPECT_EQ(files.PutEntry(QStringLiteral("first"), QStringLiteral("a.txt"), qdg::APPEND_TYPE), QString());
    EXPECT_EQ(home.read(QStringLiteral("a.txt")), QByteArray("first\r\n"));
    EXPECT_EQ(files.PutEntry(QStringLiteral("second"), QStringLiteral("a.txt"), qdg::APPEND_TYPE), QString());

    EXPECT_EQ(files.OpenFile(QStringLiteral("a.txt"), qdg::APPEND_TYPE), QString());
    files.AddEntry(QStringLiteral("caf\u00e9"));
    files.CloseFile();
    EXPECT_EQ(home.read(QStringLiteral("a.txt")), QByteArray("first\r\nsecond\r\ncaf\xe9\r\n"));
    // FileName still gives the last name used after CloseFile.
    EXPECT_EQ(files.FileName(), QStringLiteral("a.txt"));

    EXPECT_EQ(readAllLines(QStringLiteral("a.txt")), (QStringList{"first", "second", QStringLiteral("caf\u00e9")}));

    // output replaces the file when it is closed
    EXPECT_EQ(files.OpenFile(QStringLiteral("a.txt"), qdg::OUTPUT_TYPE), QString());
    files.AddEntry(QStringLiteral("x"));
    files.AddEntry(QStringLiteral("y"));
    // In output mode the file on disk keeps its old content until CloseFile; the entries written
    // so far are not visible yet.
    EXPECT_EQ(home.read(QStringLiteral("a.txt")).left(5), QByteArray("first")); // old file whole until then
    files.CloseFile();
    EXPECT_EQ(home.read(QStringLiteral("a.txt")), QByteArray("x\r\ny\r\n"));

    // PutEntry in output mode replaces the whole file with its single line.
    EXPECT_EQ(files.PutEntry(QStringLiteral("only"), QStringLiteral("a.txt"), qdg::OUTPUT_TYPE), QString());
    EXPECT_EQ(home.read(QStringLiteral("a.txt")), QByteArray("only\r\n"));
}

TEST_F(FileProcessTest, ReadResultsAndLineEnds)
{
    // A mix of LF and CR LF line ends, with no end after the last line.
    home.write(QStringLiteral("lf.txt"), "one\ntwo\r\nthree");
    QString line = QStringLiteral("untouched");
    EXPECT_EQ(files.CurrentLine(line), qdg::ReadFail); // nothing open
    EXPECT_EQ(files.OpenFile(QStringLiteral("lf.txt"), qdg::INPUT_TYPE), QString());
    // Both LF and CR LF end a line, and an unterminated last line is still returned.
    for (const char *expected : {"one", "two", "three"}) {
        EXPECT_EQ(files.CurrentLine(line), qdg::ReadSuccess);
        EXPECT_EQ(line, QString::fromLatin1(expected));
    }
    // At end of file the line argument keeps its previous value, "three".
    EXPECT_EQ(files.CurrentLine(line), qdg::ReadEOF);
    EXPECT_EQ(line, QStringLiteral("three"));
    files.CloseFile();
    EXPECT_EQ(files.OpenFile(QStringLiteral("lf.txt"), qdg::APPEND_TYPE), QString());
    EXPECT_EQ(files.CurrentLine(line), qdg::ReadFail); // open for writing
    files.AddEntry(QStringLiteral("four"));
    files.CloseFile();
    // Append writes straight after the last byte, so "four" joins the unterminated "three" on one
    // line.
    EXPECT_EQ(home.read(QStringLiteral("lf.txt")), QByteArray("one\ntwo\r\nthreefour\r\n"));
}

TEST_F(FileProcessTest, ItemsAcrossLines)
{
    // Spaces before an item are dropped, quotes keep a comma inside an item, spaces after a
    // closing quote are skipped, a trailing comma gives an empty item, and an unclosed quote runs
    // to the end of the file.
    home.write(QStringLiteral("items.csv"), "a, b\r\nc\r\n  \"x, y\" , z,\r\n\"open");
    const char *expected[] = {"a", "b", "c", "x, y", "z", "", "open"};
    EXPECT_EQ(files.OpenFile(QStringLiteral("items.csv"), qdg::INPUT_TYPE), QString());
    QString item;
    for (const char *e : expected) {
        EXPECT_EQ(files.CurrentEntry(item), qdg::ReadSuccess);
        EXPECT_EQ(item, QString::fromLatin1(e));
    }
    EXPECT_EQ(files.CurrentEntry(item), qdg::ReadEOF);
    files.CloseFile();
    // GetEntry counts items from 1 across the whole file, ignoring line breaks: item 3 is "c" and
    // item 4 is "x, y".
    EXPECT_EQ(files.GetEntry(QStringLiteral("items.csv"), 3), QStringLiteral("c"));
    EXPECT_EQ(files.GetEntry(QStringLiteral("items.csv"), 4), QStringLiteral("x, y"));
    // a line read after an item gives the rest of that line
    EXPECT_EQ(files.OpenFile(QStringLiteral("items.csv"), qdg::INPUT_TYPE), QString());
    EXPECT_EQ(files.CurrentEntry(item), qdg::ReadSuccess);
    // After item "a" is read, CurrentLine returns what is left of that line, " b", with its
    // leading space kept.
    EXPECT_EQ(files.CurrentLine(item), qdg::ReadSuccess);
    EXPECT_EQ(item, QStringLiteral(" b"));
    files.CloseFile();
}

TEST_F(FileProcessTest, LinesByNumberCountAndDelete)
{
    home.write(QStringLiteral("three.txt"), "l1\r\nl2\r\nl3\r\n");
    EXPECT_EQ(files.GetLine(QStringLiteral("three.txt"), 2), QStringLiteral("l2"));
    EXPECT_EQ(files.GetLine(QStringLiteral("three.txt"), 0), QString());
    EXPECT_THROW(files.GetLine(QStringLiteral("three.txt"), 4), platform::Fault);
    EXPECT_THROW(files.GetLine(QStringLiteral("none.txt"), 1), platform::Fault);
    QString line;
    // The failed GetLine closes whatever it opened, so CurrentLine finds nothing open.
    EXPECT_EQ(files.CurrentLine(line), qdg::ReadFail); // a failed read leaves nothing open

    EXPECT_EQ(files.NumberOfLinesInFile(QStringLiteral("three.txt")), 3);
    home.write(QStringLiteral("empty.txt"), "");
    EXPECT_EQ(files.NumberOfLinesInFile(QStringLiteral("empty.txt")), 0);
    home.write(QStringLiteral("open_end.txt"), "a\r\nb");
    // An unterminated last line still counts as a line, giving 2 here.
    EXPECT_EQ(files.NumberOfLinesInFile(QStringLiteral("open_end.txt")), 2);
    EXPECT_THROW(files.NumberOfLinesInFile(QStringLiteral("none.txt")), platform::Fault);

    files.DeleteLine(QStringLiteral("open_end.txt"), 0); // no such line: rewritten, line end added
    EXPECT_EQ(home.read(QStringLiteral("open_end.txt")), QByteArray("a\r\nb\r\n"));
    files.DeleteLine(QStringLiteral("three.txt"), 1);
    EXPECT_EQ(home.read(QStringLiteral("three.txt")), QByteArray("l2\r\nl3\r\n"));
    // a rewrite keeps the file's permissions (files holding credentials are owner-only)
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Owner-only permissions set here must survive the rewrite done by DeleteLine, with no group
    // or other access added.
    ASSERT_TRUE(QFile::setPermissions(home.filePath(QStringLiteral("three.txt")), ownerOnly));
    files.DeleteLine(QStringLiteral("three.txt"), 2);
    EXPECT_EQ(home.read(QStringLiteral("three.txt")), QByteArray("l2\r\n"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_FALSE(QFile::permissions(home.filePath(QStringLiteral("three.txt"))) & others);
    // DeleteLine on a missing file neither throws nor creates the file.
    files.DeleteLine(QStringLiteral("none.txt"), 1);
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("none.txt"))));
}

TEST_F(FileProcessTest, ClearAndExists)
{
    home.write(QStringLiteral("full.txt"), "data\r\n");
    // ClearFile cuts an existing file to zero bytes and creates a missing one.
    files.ClearFile(QStringLiteral("full.txt"));
    EXPECT_EQ(QFile(home.filePath(QStringLiteral("full.txt"))).size(), 0);
    files.ClearFile(QStringLiteral("new.txt"));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("new.txt"))));
    EXPECT_TRUE(files.IfFileExists(QStringLiteral("NEW.TXT"))); // found whatever the letter case
    EXPECT_FALSE(files.IfFileExists(QStringLiteral("missing.txt")));
    QDir(home.path()).mkdir(QStringLiteral("folder"));
    EXPECT_FALSE(files.IfFileExists(QStringLiteral("folder")));
    EXPECT_FALSE(files.IfFileExists(QString()));
}

TEST_F(FileProcessTest, BadInputGivesResultsOrFaults)
{
    QDir(home.path()).mkdir(QStringLiteral("folder"));
    struct Case
    {
        const char *name;
        qdg::OpenTypeEnum type;
        const char *result;
    };
    // Each row is a failure that OpenFile returns as a message instead of throwing. The loop then
    // checks that nothing stays open: CurrentLine fails and AddEntry throws.
    const Case cases[] = {
        {"missing.txt", qdg::INPUT_TYPE, "File not found"},
        {"no/such/folder.txt", qdg::INPUT_TYPE, "Path not found"},
        {"no/such/folder.txt", qdg::OUTPUT_TYPE, "Path not found"},
        {"no/such/folder.txt", qdg::APPEND_TYPE, "Path not found"},
        {"folder", qdg::INPUT_TYPE, "Path/File access error"},
        {"folder", qdg::OUTPUT_TYPE, "Path/File access error"},
        {"", qdg::INPUT_TYPE, "Bad file name"},
    };
    QString line;
    for (const auto &c : cases) {
        EXPECT_EQ(files.OpenFile(QString::fromLatin1(c.name), c.type), QString::fromLatin1(c.result)) << c.name;
        EXPECT_EQ(files.CurrentLine(line), qdg::ReadFail);
        EXPECT_THROW(files.AddEntry(QStringLiteral("x")), platform::Fault);
        files.CloseFile();
    }
    // Unknown mode 7 makes OpenFile return an empty message without creating the file. Mode 0
    // makes PutEntry throw.
    EXPECT_EQ(files.OpenFile(QStringLiteral("x.txt"), static_cast<qdg::OpenTypeEnum>(7)), QString());
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("x.txt"))));
    EXPECT_THROW(files.PutEntry(QStringLiteral("x"), QStringLiteral("x.txt"), static_cast<qdg::OpenTypeEnum>(0)),
                 platform::Fault);
    EXPECT_THROW(files.DeleteLine(QStringLiteral("folder"), 1), platform::Fault);
    EXPECT_THROW(files.NumberOfLinesInFile(QStringLiteral("folder")), platform::Fault);
    EXPECT_THROW(files.GetLine(QStringLiteral("folder"), 1), platform::Fault);
}

TEST_F(FileProcessTest, LongLinesAndNulBytesAreKept)
{
    // A 102400-byte line, then a line holding a NUL byte, then an unterminated "end". The 19 bytes
    // are 2 + 6 + 1 + 5 + 2 + 3.
    QByteArray bytes(100 * 1024, 'x');
    bytes += QByteArray("\r\nbefore\0after\r\nend", 19);
    home.write(QStringLiteral("odd.txt"), bytes);
    EXPECT_EQ(files.GetLine(QStringLiteral("odd.txt"), 1).size(), 100 * 1024);
    EXPECT_EQ(files.GetLine(QStringLiteral("odd.txt"), 2), QString::fromLatin1("before\0after", 12));
    EXPECT_EQ(files.NumberOfLinesInFile(QStringLiteral("odd.txt")), 3);
    files.DeleteLine(QStringLiteral("odd.txt"), 3);
    EXPECT_EQ(home.read(QStringLiteral("odd.txt")), bytes.left(bytes.size() - 3));
}

TEST_F(FileProcessTest, UnreadableFile)
{
    // The superuser can read a file whatever its permissions, so the unreadable case cannot be
    // built for that user.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    home.write(QStringLiteral("locked.txt"), "secret\r\n");
    // Write-only for the owner, so opening the file for input fails.
    QFile::setPermissions(home.filePath(QStringLiteral("locked.txt")), QFileDevice::WriteOwner);
    EXPECT_EQ(files.OpenFile(QStringLiteral("locked.txt"), qdg::INPUT_TYPE), QStringLiteral("Permission denied"));
    EXPECT_FALSE(files.IfFileExists(QStringLiteral("locked.txt")));
    EXPECT_THROW(files.GetLine(QStringLiteral("locked.txt"), 1), platform::Fault);
    EXPECT_THROW(files.DeleteLine(QStringLiteral("locked.txt"), 1), platform::Fault);
    EXPECT_THROW(files.NumberOfLinesInFile(QStringLiteral("locked.txt")), platform::Fault);
}

TEST_F(FileProcessTest, AFailedRewriteLeavesTheOldFileWhole)
{
    // A rewrite that runs into the file size limit half way: the old text must survive it, as
    // it would not if the file were truncated and written in place.
    home.write(QStringLiteral("full.txt"), "old 1\r\nold 2\r\n");
    // 2000 lines of 42 bytes each, 84000 bytes in all, are held until close.
    EXPECT_EQ(files.OpenFile(QStringLiteral("full.txt"), qdg::OUTPUT_TYPE), QString());
    for (int i = 0; i < 2000; ++i)
        files.AddEntry(QStringLiteral("a new line that makes the file too large"));
    {
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // With SIGXFSZ ignored, going past the size limit makes the write fail with an error
        // instead of ending the process. The limit and the handler are put back before the result
        // is checked.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_THROW(files.CloseFile(), platform::Fault);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_EQ(home.read(QStringLiteral("full.txt")), QByteArray("old 1\r\nold 2\r\n"));

    home.write(QStringLiteral("keep.txt"), "old 1\r\nold 2\r\n");
    EXPECT_EQ(files.OpenFile(QStringLiteral("keep.txt"), qdg::OUTPUT_TYPE), QString());
    files.AddEntry(QStringLiteral("new"));
    // the file turns into a folder before the rewrite is done: the rewrite fails loudly
    ASSERT_TRUE(QFile::rename(home.filePath(QStringLiteral("keep.txt")), home.filePath(QStringLiteral("kept.txt"))));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("keep.txt")));
    EXPECT_THROW(files.CloseFile(), platform::Fault);
    EXPECT_EQ(home.read(QStringLiteral("kept.txt")), QByteArray("old 1\r\nold 2\r\n"));
}

TEST_F(FileProcessTest, ReleasingTheObjectWritesAnOpenOutputFile)
{
    {
        // No CloseFile is called: destroying the object writes the pending output.
        CFileProcess scoped;
        EXPECT_EQ(scoped.OpenFile(QStringLiteral("late.txt"), qdg::OUTPUT_TYPE), QString());
        scoped.AddEntry(QStringLiteral("kept"));
    }
    EXPECT_EQ(home.read(QStringLiteral("late.txt")), QByteArray("kept\r\n"));
}

} // namespace
