#include "platform/file_names.h"

#include "tests/support/temp_data_folder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(FileNames, WhereNamesLand)
{
    testsupport::TempDataFolder home;
    home.write(QStringLiteral("Manage/Settings.buf"), "x");
    EXPECT_EQ(platform::localFilePath(QString()), QString());
    EXPECT_EQ(platform::localFilePath(QStringLiteral("/var/tmp/a.log")), QStringLiteral("/var/tmp/a.log"));
    EXPECT_EQ(platform::localFilePath(QStringLiteral("a.log")), home.filePath(QStringLiteral("a.log")));
    // an existing file is found whatever the letter case of the name
    EXPECT_EQ(platform::localFilePath(QStringLiteral("manage\\settings.buf")),
              home.filePath(QStringLiteral("Manage/Settings.buf")));
    // a Windows drive root is the data folder here
    EXPECT_EQ(platform::localFilePath(QStringLiteral("C:\\Trades.log")), home.filePath(QStringLiteral("Trades.log")));
    EXPECT_EQ(platform::localFilePath(QStringLiteral("d:/logs/x.log")), home.filePath(QStringLiteral("logs/x.log")));
}

} // namespace
