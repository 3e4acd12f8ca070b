// The server list: reading, writing and choosing the current server in manage/SERVER.BUF.

#include "terminal/sessions/login_options.h"
#include "tests/support/terminal/test_terminal.h"

#include "platform/fault.h"
#include "trading/infrastructure/file_process.h"
#include "trading/infrastructure/string_values.h"

#include <gtest/gtest.h>

#include <vector>

using namespace marvane;

namespace {

// One server as read back from CLoginOptions: the description, address and port of a 1-based
// entry.
struct Entry
{
    QString description, address;
    qint32 port;
};

// Each test gets its own TestTerminal, whose folder holds manage/SERVER.BUF. open() builds a fresh
// CLoginOptions, so every read starts from what is on disk at that moment.
class ServerList : public ::testing::Test
{
protected:
    void writeServerFile(const QByteArray &bytes) { t.folder().write("manage/SERVER.BUF", bytes); }
    QByteArray serverFile() const { return t.folder().read("manage/SERVER.BUF"); }
    // savedAccountsPath is handed to the constructor and filled in by it, as
    // ServerTextsAndIndexBounds and FindsTheFilesWhateverTheirLetterCase check afterwards.
    std::unique_ptr<CLoginOptions> open()
    {
        return std::make_unique<CLoginOptions>(t.terminal(), files, strings, savedAccountsPath);
    }
    // Entries are 1-based, so the index runs from 1 through Servers() inclusive. The counter is
    // qint16 to match the type of the count.
    static std::vector<Entry> entries(const CLoginOptions &options)
    {
        std::vector<Entry> list;
        for (qint16 i = 1; i <= options.Servers(); ++i)
            list.push_back({options.ServerDesc(i), options.ServerIP(i), options.ServerPort(i)});
        return list;
    }

    testsupport::TestTerminal t;
    kestro::CFileProcess files;
    kestro::CStringValues strings;
    QString savedAccountsPath;
};

const QByteArray TwoServers = "Main&&10.0.0.1&&5000&&Backup&&10.0.0.2&&6000\r\n10.0.0.2:6000\r\n7\r\nWL1;WL2\r\n";

} // namespace

TEST_F(ServerList, ReadsTheFile)
{
    const struct
    {
        const char *name;
        QByteArray file;
        std::vector<Entry> entries;
        QString currentIP;
        qint32 currentPort;
        qint16 currentIndex;
        QString currentDesc;
        qint32 parentDemoAccounts;
        QString loginUnderwlIDs;
    } rows[] = {
        {"two entries", TwoServers, {{"Main", "10.0.0.1", 5000}, {"Backup", "10.0.0.2", 6000}},
         "10.0.0.2", 6000, 2, "Backup", 7, "WL1;WL2"},
        {"LF line ends", QByteArray(TwoServers).replace("\r\n", "\n"),
         {{"Main", "10.0.0.1", 5000}, {"Backup", "10.0.0.2", 6000}}, "10.0.0.2", 6000, 2, "Backup", 7, "WL1;WL2"},
        {"CR line ends", QByteArray(TwoServers).replace("\r\n", "\r"),
         {{"Main", "10.0.0.1", 5000}, {"Backup", "10.0.0.2", 6000}}, "10.0.0.2", 6000, 2, "Backup", 7, "WL1;WL2"},
        {"empty list", "\r\n1.2.3.4:80\r\n0\r\n", {}, "1.2.3.4", 80, -1, "1.2.3.4:80", 0, ""},
        {"ports read to the first other character; addresses trimmed",
         "A&& 1.1.1.1 &&123abc&&B&&\t2.2.2.2&&abc\r\n  1.1.1.1  :123\r\n0\r\n",
         {{"A", "1.1.1.1", 123}, {"B", "2.2.2.2", 0}}, "1.1.1.1", 123, 1, "A", 0, ""},
        {"descriptions as they stand; ports rounded", "A&&1.1.1.1&&10&& West Side &&2.2.2.2&&12.5\r\n2.2.2.2:12\r\n0\r\n",
         {{"A", "1.1.1.1", 10}, {" West Side ", "2.2.2.2", 12}}, "2.2.2.2", 12, 2, " West Side ", 0, ""},
        {"current server not listed", TwoServers.left(46) + "9.9.9.9:1\r\n0\r\n",
         {{"Main", "10.0.0.1", 5000}, {"Backup", "10.0.0.2", 6000}}, "9.9.9.9", 1, -1, "9.9.9.9:1", 0, ""},
        {"equal entries: the first", "A&&1.1.1.1&&10&&B&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n",
         {{"A", "1.1.1.1", 10}, {"B", "1.1.1.1", 10}}, "1.1.1.1", 10, 1, "A", 0, ""},
        {"quotes protect commas", "\"Main, EU&&1.1.1.1&&10\"\r\n1.1.1.1:10\r\n3\r\n",
         {{"Main, EU", "1.1.1.1", 10}}, "1.1.1.1", 10, 1, "Main, EU", 3, ""},
        // Lines 1 to 3 are the first three comma-delimited entries, not the first three lines.
        {"an unquoted comma starts the next entry", "Main, EU&&1.1.1.1&&10\r\n1.1.1.1:10\r\n3\r\nWL\r\n",
         {{"Main", "", 0}}, "EU&&1.1.1.1&&10", 0, -1, "EU&&1.1.1.1&&10:0", 0, "WL"},
        // Malformed files never fail: what is missing or no number reads as empty or 0.
        {"missing file", QByteArray(), {}, "", 0, -1, ":0", 0, ""},
        {"a partial last entry: description only", "A&&1.1.1.1&&10&&B\r\n1.1.1.1:10\r\n0\r\n",
         {{"A", "1.1.1.1", 10}, {"B", "", 0}}, "1.1.1.1", 10, 1, "A", 0, ""},
        {"a partial last entry: no port", "A&&1.1.1.1&&10&&B&&2.2.2.2\r\n2.2.2.2:0\r\n0\r\n",
         {{"A", "1.1.1.1", 10}, {"B", "2.2.2.2", 0}}, "2.2.2.2", 0, 2, "B", 0, ""},
        {"line 2 without a colon", "A&&1.1.1.1&&10\r\n 5.5.5.5 \r\n0\r\n", {{"A", "1.1.1.1", 10}}, "5.5.5.5",
         0, -1, "5.5.5.5:0", 0, ""},
        {"line 2 port no number", "A&&1.1.1.1&&10\r\n5.5.5.5:8080x\r\n0\r\n", {{"A", "1.1.1.1", 10}}, "5.5.5.5",
         0, -1, "5.5.5.5:0", 0, ""},
        {"line 3 no number", "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\nmany\r\n", {{"A", "1.1.1.1", 10}}, "1.1.1.1", 10, 1,
         "A", 0, ""},
        {"numbers beyond 32 bits", "A&&1.1.1.1&&99999999999\r\n1.1.1.1:99999999999\r\n99999999999\r\n",
         {{"A", "1.1.1.1", 0}}, "1.1.1.1", 0, 1, "A", 0, ""},
        {"one line only", "A&&1.1.1.1&&10\r\n", {{"A", "1.1.1.1", 10}}, "", 0, -1, ":0", 0, ""},
        {"a NUL byte", QByteArray("A\0B&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n", 31),
         {{QString::fromLatin1("A\0B", 3), "1.1.1.1", 10}}, "1.1.1.1", 10, 1, QString::fromLatin1("A\0B", 3), 0, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // The file is removed before each row. A row with a null QByteArray then tests a truly
        // missing file rather than the previous row's file.
        QFile::remove(t.folder().filePath("manage/SERVER.BUF"));
        // isNull, not isEmpty, marks the missing-file row. Only that row uses a
        // default-constructed QByteArray, so an empty file would still be written.
        if (!r.file.isNull())
            writeServerFile(r.file);
        const auto options = open();
        const std::vector<Entry> read = entries(*options);
        // ASSERT ends the row on a count mismatch, so the indexed comparisons below never read
        // past the shorter list.
        ASSERT_EQ(read.size(), r.entries.size());
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].description, r.entries[i].description) << i;
            EXPECT_EQ(read[i].address, r.entries[i].address) << i;
            EXPECT_EQ(read[i].port, r.entries[i].port) << i;
        }
        EXPECT_EQ(options->CurrentServerIP(), r.currentIP);
        EXPECT_EQ(options->CurrentServerPort(), r.currentPort);
        EXPECT_EQ(options->CurrentServerIndex(), r.currentIndex);
        EXPECT_EQ(options->CurrentServerDesc(), r.currentDesc);
        EXPECT_EQ(options->ParentDemoAccounts(), r.parentDemoAccounts);
        EXPECT_EQ(options->LoginUnderwlIDs(), r.loginUnderwlIDs);
    }
}

TEST_F(ServerList, GivesLineOneBackAndSavesByteForByte)
{
    const struct
    {
        const char *name;
        QByteArray file;
        QByteArray saved;
    } rows[] = {
        {"four lines", TwoServers, TwoServers},
        {"a negative line 3", "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\n-3\r\nx,y\r\n", "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\n-3\r\nx,y\r\n"},
        {"three lines get an empty fourth", "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n", "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n\r\n"},
        {"LF line ends are written as CR LF", QByteArray(TwoServers).replace("\r\n", "\n"), TwoServers},
        {"ports without blanks or letters", "A&& 1.1.1.1&& 0010x\r\n 1.1.1.1 : 10\r\n 2 \r\n",
         "A&&1.1.1.1&&10\r\n1.1.1.1:10\r\n2\r\n\r\n"},
        {"an empty list", "\r\n1.2.3.4:80\r\n0\r\n", "\r\n1.2.3.4:80\r\n0\r\n\r\n"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        writeServerFile(r.file);
        const auto options = open();
        EXPECT_EQ(options->AllServers(), QString::fromLatin1(r.saved.left(r.saved.indexOf("\r\n"))));
        options->Save();
        EXPECT_EQ(serverFile(), r.saved);
    }
}

// Server(i) and CurrentServer join address and port with a colon. The saved-accounts path is
// resolved in the same manage folder as the server file.
TEST_F(ServerList, ServerTextsAndIndexBounds)
{
    writeServerFile(TwoServers);
    const auto options = open();
    EXPECT_EQ(options->Server(2), "10.0.0.2:6000");
    EXPECT_EQ(options->CurrentServer(), "10.0.0.2:6000");
    EXPECT_EQ(options->ServerFileName(), t.folder().filePath("manage/SERVER.BUF"));
    EXPECT_EQ(savedAccountsPath, t.folder().filePath("manage/Acountinfo.buf"));
    // Index 0, one past the count, and a negative index each throw a platform::Fault of kind
    // Subscript. FAIL() catches the case where nothing is thrown at all.
    for (qint16 index : {0, 3, -1}) {
        SCOPED_TRACE(index);
        try {
            options->ServerIP(index);
            FAIL() << "no fault";
        } catch (const platform::Fault &f) {
            EXPECT_EQ(f.kind(), platform::FaultKind::Subscript);
        }
    }
}

// On a case-sensitive file system both files are still found under other letter cases. The paths
// reported are the names as they are on disk.
TEST_F(ServerList, FindsTheFilesWhateverTheirLetterCase)
{
    t.folder().write("Manage/server.buf", TwoServers);
    t.folder().write("Manage/ACOUNTINFO.BUF", "");
    const auto options = open();
    EXPECT_EQ(options->Servers(), 2);
    EXPECT_EQ(options->ServerFileName(), t.folder().filePath("Manage/server.buf"));
    EXPECT_EQ(savedAccountsPath, t.folder().filePath("Manage/ACOUNTINFO.BUF"));
}

TEST_F(ServerList, AMegabyteLineOneLosesNothing)
{
    // More entries than a 16-bit count holds: the count stops at its largest value, and the
    // whole line is still written back.
    QByteArray line;
    for (int i = 0; line.size() < (1 << 20); ++i)
        line += "Server " + QByteArray::number(i) + "&&10.0." + QByteArray::number(i % 250) + ".1&&5000&&";
    line.chop(2);
    const QByteArray file = line + "\r\n10.0.3.1:5000\r\n0\r\nWL\r\n";
    writeServerFile(file);
    const auto options = open();
    EXPECT_EQ(options->Servers(), 32767);
    EXPECT_EQ(options->CurrentServerIndex(), 4);
    options->Save();
    // Save writes every byte back, even those entries beyond the 32767 that the count can address.
    EXPECT_EQ(serverFile(), file);

    // One description of a megabyte.
    const QByteArray huge = QByteArray(1 << 20, 'x') + "&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n\r\n";
    writeServerFile(huge);
    const auto single = open();
    ASSERT_EQ(single->Servers(), 1);
    // A Latin-1 text holds one character per byte, so the description is 1<<20 characters long.
    EXPECT_EQ(single->ServerDesc(1).size(), 1 << 20);
    single->Save();
    EXPECT_EQ(serverFile(), huge);
}

TEST_F(ServerList, RoutServerMovesEveryEqualEntryAndTheCurrentServer)
{
    const QByteArray file = "A&&1.1.1.1&&10&&B&&2.2.2.2&&20&&C&&1.1.1.1&&10\r\n1.1.1.1:10\r\n0\r\n\r\n";
    writeServerFile(file);
    const auto options = open();
    options->RoutServer("7.7.7.7", 77);
    EXPECT_EQ(options->AllServers(), "A&&7.7.7.7&&77&&B&&2.2.2.2&&20&&C&&7.7.7.7&&77");
    EXPECT_EQ(options->CurrentServer(), "7.7.7.7:77");
    EXPECT_EQ(options->CurrentServerIndex(), 1);
    EXPECT_EQ(serverFile(), file); // not written
}

// A position of 0 or more picks list entry position + 1 and ignores the text. With -1 the text is
// parsed as address:port: the address is kept as typed, blanks around the port are dropped, and
// the port must be all digits and fit 32 bits. Any comma refuses the text.
TEST_F(ServerList, SetDataTakesTheDialogsServer)
{
    const QString wrongServer = "Wrong server.\nServer must be of the (IP:PORT) format\ni.e\n192.168.0.10:5000";
    const struct
    {
        const char *name;
        QString text;
        int position;
        bool ok;
        QString address;
        qint32 port;
    } rows[] = {
        {"list position 0 is entry 1", "ignored", 0, true, "10.0.0.1", 5000},
        {"list position 1 is entry 2", "", 1, true, "10.0.0.2", 6000},
        {"typed, leading blank kept", " 10.1.1.1:7000", -1, true, " 10.1.1.1", 7000},
        {"typed, blanks around the port", "host.example: 7001 ", -1, true, "host.example", 7001},
        {"no colon", "10.1.1.1", -1, false, "", 0},
        {"nothing after the colon", "10.1.1.1:", -1, false, "", 0},
        {"port no number", "10.1.1.1:abc", -1, false, "", 0},
        {"port with letters after it", "10.1.1.1:7000x", -1, false, "", 0},
        {"port beyond 32 bits", "10.1.1.1:99999999999", -1, false, "", 0},
        {"a comma would break the file", "10.1.1.1,2:7000", -1, false, "", 0},
        {"list position past the end", "", 2, false, "", 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        writeServerFile(TwoServers);
        // Messages are cleared before each row so the size check below counts only this row's
        // alert.
        t.services().messenger->messages.clear();
        const auto options = open();
        EXPECT_EQ(options->SetData(r.text, r.position), r.ok);
        if (r.ok) {
            EXPECT_TRUE(t.services().messenger->messages.empty());
            EXPECT_EQ(options->CurrentServerIP(), r.address);
            EXPECT_EQ(options->CurrentServerPort(), r.port);
            EXPECT_EQ(serverFile(), TwoServers.left(TwoServers.indexOf("\r\n") + 2)
                                        + (r.address + ':' + QString::number(r.port)).toLatin1() + "\r\n7\r\nWL1;WL2\r\n");
        } else {
            // Each refusal shows exactly one alert, with the fixed wrong-server text and the title
            // Alert.
            ASSERT_EQ(t.services().messenger->messages.size(), 1u);
            EXPECT_EQ(t.services().messenger->messages[0].text, wrongServer);
            EXPECT_EQ(t.services().messenger->messages[0].title, "Alert");
            // Neither half of the current server changes, in memory or in the file.
            EXPECT_EQ(options->CurrentServer(), "10.0.0.2:6000");
            EXPECT_EQ(serverFile(), TwoServers);
        }
    }
}

TEST_F(ServerList, SetDataReportsAFailedWrite)
{
    writeServerFile(TwoServers);
    const auto options = open();
    // Pointing the server file into a folder that does not exist makes the write fail. SetData
    // reports that with one message, returns false, and keeps the old current server.
    options->setServerFileName(t.folder().filePath("missing/SERVER.BUF"));
    EXPECT_FALSE(options->SetData("10.9.9.9:9", -1));
    EXPECT_EQ(t.services().messenger->messages.size(), 1u);
    EXPECT_EQ(options->CurrentServer(), "10.0.0.2:6000");
    // Save gives no message on the same failure, so the count stays at 1 and the real file keeps
    // its old bytes.
    options->Save(); // silent
    EXPECT_EQ(t.services().messenger->messages.size(), 1u);
    EXPECT_EQ(serverFile(), TwoServers);
}
