// The small shared services: local number settings, help, label-button looks, top-most windows.

#include "terminal/shell/culf.h"
#include "terminal/shell/html_help.h"
#include "terminal/shell/local_settings.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace marvane;

// The separators come back fixed whatever setting is asked: "." for decimals, "," for thousands,
// "/" for dates and ":" for times; a setting number it has no answer for, 20 here, gives 256
// spaces rather than an empty string.
TEST(LocalSettings, FixedSeparatorsAndNumberReading)
{
    const CLocalSettings settings;
    EXPECT_EQ(settings.LocalDecimal(), ".");
    EXPECT_EQ(settings.LocalThousand(), ",");
    EXPECT_EQ(settings.GetSystemCharacter(LOCALE_SDECIMAL), ".");
    EXPECT_EQ(settings.GetSystemCharacter(LOCALE_STHOUSAND), ",");
    EXPECT_EQ(settings.GetSystemCharacter(LOCALE_SDATE), "/");
    EXPECT_EQ(settings.GetSystemCharacter(LOCALE_STIME), ":");
    EXPECT_EQ(settings.GetSystemCharacter(20), QString(256, ' ')); // no such setting

    // Reading drops the thousands separator, so "1,234.50" reads as 1234.5, and formatting keeps
    // the decimals as written ("1234.50"); text that holds no number reads as 0 and formats to an
    // empty string.
    const struct
    {
        QString text;
        double number;
        QString formatted;
    } rows[] = {
        {"1,234.50", 1234.5, "1234.50"},
        {"-12.5", -12.5, "-12.5"},
        {"abc", 0, ""},
        {"", 0, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_DOUBLE_EQ(settings.StringToNumber(row.text), row.number);
        EXPECT_EQ(settings.FormatStringAsNumber(row.text), row.formatted);
    }
}

TEST(HtmlHelp, ShowsNothingWithoutAHelpFile)
{
    CHTMLHELP help;
    EXPECT_TRUE(help.HelpFile().isEmpty());
    // Top-level widgets are counted before and after each call, so any help window that opened
    // would raise the count.
    const auto windows = [] { return QApplication::topLevelWidgets().size(); };
    const auto before = windows();
    // No file, then a file that is not there: no window opens and no handle comes back.
    for (const QString &file : {QString(), QStringLiteral("/nonexistent/help.chm")}) {
        help.setHelpFile(file);
        EXPECT_EQ(help.HelpFile(), file);
        EXPECT_EQ(help.ShowTopic("Introduction.html"), 0) << file.toStdString();
        // Pending events run first, so a window shown late would still be counted.
        QApplication::processEvents();
        EXPECT_EQ(windows(), before) << file.toStdString();
    }
}

// Both colours are set before either look is applied. The lit look takes the on colour as text
// colour, bold, at 10 points, and the unlit look goes back to the off colour, not bold, at 8
// points.
TEST(Culf, LitAndUnlitLooks)
{
    Culf looks;
    looks.setDockFormLabelButtonOn(QColor(77, 181, 210));
    looks.setDockFormLabelButtonOff(QColor(0, 0, 128));
    QLabel label("Close");

    looks.LightONButton(label);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(77, 181, 210));
    EXPECT_TRUE(label.font().bold());
    EXPECT_EQ(label.font().pointSize(), 10);

    looks.LightOFFButton(label);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_FALSE(label.font().bold());
    EXPECT_EQ(label.font().pointSize(), 8);
}
