// The about box: broker file, version text, note fit in twips, hover marks and links.

#include "terminal/sessions/about_box_layout.h"
#include "terminal/sessions/frm_about_kestro.h"
#include "terminal/shell/label_button.h"
#include "tests/support/terminal/demo_home.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/test_terminal.h"

#include "trading/infrastructure/file_process.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace marvane;

namespace {

// Each test gets a fresh TestTerminal, whose folder holds the broker file and logo, and one file
// processor that every box in the test is built with.
class AboutBox : public ::testing::Test
{
protected:
    // The QSettings object writes the value back when it goes out of scope at the end of the call,
    // so a box built afterwards sees it.
    void setSetting(const QString &key, const QString &value)
    {
        QSettings settings(QStringLiteral("Marvane"), QStringLiteral("Marvane"));
        settings.setValue(QStringLiteral("About/") + key, value);
    }
    // A small picture standing in for the broker's logo.
    void writePicture()
    {
        // A 120 by 120 dark blue square with a white ring, saved as JPEG to manage/ufd.jpg, the
        // file the box shows as its logo.
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(QColor(20, 60, 110));
        QPainter painter(&image);
        painter.setPen(QPen(Qt::white, 8));
        painter.drawEllipse(20, 20, 80, 80);
        painter.end();
        QDir().mkpath(t.folder().filePath("manage"));
        // A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(image.save(t.folder().filePath("manage/ufd.jpg"), "JPG"));
    }
    static bool isLinkMarked(const QLabel &label)
    {
        // A light blue: pure blue does not read on the dark palette.
        return label.font().underline() && label.palette().color(QPalette::WindowText) == QColor(110, 160, 255);
    }
    // Compared with the given window's text colour, so a label still in the link colour fails even
    // without its underline.
    bool isPlain(const QLabel &label, const QWidget &window)
    {
        return !label.font().underline()
            && label.palette().color(QPalette::WindowText) == window.palette().color(QPalette::WindowText);
    }
    // Sends an enter event straight to the widget, with local, window and screen positions all
    // taken from the same point, so no real pointer movement is needed.
    static void hover(QWidget &widget, QPoint at = {2, 2})
    {
        QEnterEvent enter(at, widget.mapTo(widget.window(), at), widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &enter);
    }
    static void moveOver(QWidget &window, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, window.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
    }

    testsupport::TestTerminal t;
    kestro::CFileProcess files;
};

} // namespace

TEST(AboutBoxLayout, NoteFitInTwips)
{
    const AboutBoxLayout design = layOutAboutBox(AboutBoxMetrics::DesignNoteHeight);
    // Each row gives a note height, how far the parts below it move, and how much the window
    // grows: the parts move by the note minus 100 and the window by one and a half times that, so
    // a note of 400 moves them 300 and adds 450, and a note of 50 moves them up 50 and takes 75
    // off.
    const struct
    {
        int note, moved, taller;
    } rows[] = {{100, 0, 0}, {200, 100, 150}, {400, 300, 450}, {1300, 1200, 1800}, {50, -50, -75}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.note);
        const AboutBoxLayout l = layOutAboutBox(r.note);
        // The note keeps its top-left corner and width; only its height follows the argument.
        EXPECT_EQ(l.notes, QRect(design.notes.topLeft(), QSize(design.notes.width(), r.note)));
        EXPECT_EQ(l.line1, design.line1.translated(0, r.moved));
        EXPECT_EQ(l.line2, design.line2.translated(0, r.moved));
        EXPECT_EQ(l.version, design.version.translated(0, r.moved));
        EXPECT_EQ(l.website, design.website.translated(0, r.moved));
        EXPECT_EQ(l.window, design.window + QSize(0, r.taller));
        // Nothing above the note moves.
        EXPECT_EQ(l.image, design.image);
        EXPECT_EQ(l.name, design.name);
        EXPECT_EQ(l.web, design.web);
        EXPECT_EQ(l.email, design.email);
    }
    // The design itself keeps the moving parts below the note, in order.
    EXPECT_LT(design.notes.bottom(), design.line1.y1());
    // With the check above, the design stacks note, first line, version, website, second line and
    // window bottom strictly in that order, so moving the parts below the note by one amount keeps
    // them in order and clear of it.
    EXPECT_LT(design.line1.y1(), design.version.top());
    EXPECT_LT(design.version.bottom(), design.website.top());
    EXPECT_LT(design.website.bottom(), design.line2.y1());
    EXPECT_LT(design.line2.y1(), design.window.height());
}

TEST_F(AboutBox, FillsFromTheBrokerFile)
{
    // Each row writes manage/dat.cmo, or writes nothing when the array is null, and names the
    // first three entries expected in the name, web and e-mail labels; entries end at commas and
    // line ends, except inside quotes.
    const struct
    {
        const char *name;
        QByteArray file; // null: no file
        QString company, web, email;
    } rows[] = {
        {"three lines", "Kestro Markets\r\nwww.kestro.example\r\ninfo@kestro.example\r\n", "Kestro Markets",
         "www.kestro.example", "info@kestro.example"},
        {"LF line ends, no last line end", "Kestro Markets\nwww.kestro.example\ninfo@kestro.example", "Kestro Markets",
         "www.kestro.example", "info@kestro.example"},
        {"a name in quotes keeps its comma", "\"Kestro, Ltd\"\r\nwww.kestro.example\r\ninfo@kestro.example\r\n",
         "Kestro, Ltd", "www.kestro.example", "info@kestro.example"},
        // Entries, not lines: the rest of the name becomes the next entry.
        {"a name with a comma is cut there", "Kestro, Ltd\r\nwww.kestro.example\r\ninfo@kestro.example\r\n", "Kestro",
         "Ltd", "www.kestro.example"},
        {"two entries only", "Kestro\r\nwww.kestro.example\r\n", "Kestro", "www.kestro.example", ""},
        {"markup stays text", "<b>Kestro</b>\r\n\r\n\r\n", "<b>Kestro</b>", "", ""},
        {"empty file", "", "", "", ""},
        {"no file", QByteArray(), "", "", ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Removed first so a file from the row before cannot show up in the no-file row.
        QFile::remove(t.folder().filePath("manage/dat.cmo"));
        // A null array writes nothing, while "" is empty but not null and writes a zero-byte file;
        // both rows expect empty labels.
        if (!r.file.isNull())
            t.folder().write("manage/dat.cmo", r.file);
        frmAboutKestro box(*t.services().urls, files);
        EXPECT_EQ(box.CompanyName(), r.company);
        EXPECT_FALSE(box.EndNoteLine()); // loads the window
        EXPECT_EQ(box.lblCusName().text(), r.company);
        EXPECT_EQ(box.lblCusWeb().text(), r.web);
        EXPECT_EQ(box.lblCusEmail().text(), r.email);
        // Plain text keeps markup such as <b> shown as written, as the markup row expects.
        EXPECT_EQ(box.lblCusName().textFormat(), Qt::PlainText);
        EXPECT_TRUE(box.Image1().pixmap().isNull()); // no picture
    }
}

TEST_F(AboutBox, VersionTextAndStoredValues)
{
    frmAboutKestro box(*t.services().urls, files);
    box.EndNoteLine();
    // Whatever the default title is, the text ends in the product version in brackets; the length
    // check shows a non-empty title comes before it.
    EXPECT_TRUE(box.lblVersion().text().endsWith(" (Marvane 10.5.3)"));
    EXPECT_GT(box.lblVersion().text().size(), QString(" (Marvane 10.5.3)").size()); // a default title

    // Set before the second box is built; that box shows the stored title in place of the default.
    setSetting("ProductTitle", "Kestro Trader");
    frmAboutKestro titled(*t.services().urls, files);
    titled.EndNoteLine();
    EXPECT_EQ(titled.lblVersion().text(), "Kestro Trader (Marvane 10.5.3)");

    // Release, version, patch and news server read back as set, a negative patch included, and
    // none of them reaches the version text, which ExecuteLanguage leaves unchanged.
    titled.setRelease(1);
    titled.setVersion(2);
    titled.setPatch(-3);
    titled.setNewsServer("news.example");
    EXPECT_EQ(titled.Release(), 1);
    EXPECT_EQ(titled.Version(), 2);
    EXPECT_EQ(titled.Patch(), -3);
    EXPECT_EQ(titled.NewsServer(), "news.example");
    titled.ExecuteLanguage();
    EXPECT_EQ(titled.lblVersion().text(), "Kestro Trader (Marvane 10.5.3)");
}

TEST_F(AboutBox, ALongerNoteMovesThePartsBelowIt)
{
    setSetting("Note", "Short.");
    frmAboutKestro shortNote(*t.services().urls, files);
    shortNote.EndNoteLine();
    setSetting("Note", QString("A long note that wraps over several lines of the box. ").repeated(6));
    frmAboutKestro longNote(*t.services().urls, files);
    longNote.EndNoteLine();

    // The note's growth is the yardstick: everything below it moves by that much within 2 pixels
    // of rounding, the window grows about one and a half times it as in the twips layout, and the
    // customer web label above stays put.
    const int grown = longNote.lblNotes().height() - shortNote.lblNotes().height();
    ASSERT_GT(grown, 0);
    for (auto part : {&frmAboutKestro::Line1, &frmAboutKestro::Line2})
        EXPECT_NEAR((longNote.*part)().y() - (shortNote.*part)().y(), grown, 2);
    EXPECT_NEAR(longNote.lblVersion().y() - shortNote.lblVersion().y(), grown, 2);
    EXPECT_NEAR(longNote.lbl_website().y() - shortNote.lbl_website().y(), grown, 2);
    EXPECT_NEAR(longNote.height() - shortNote.height(), 1.5 * grown, 2);
    EXPECT_EQ(longNote.lblCusWeb().y(), shortNote.lblCusWeb().y());
    // geometry().bottom() is the note's last pixel row, so greater-than puts the version label
    // wholly below it.
    EXPECT_GT(longNote.lblVersion().y(), longNote.lblNotes().geometry().bottom());
}

TEST_F(AboutBox, HoverMarks)
{
    t.folder().write("manage/dat.cmo", "Kestro\r\nwww.kestro.example\r\ninfo@kestro.example\r\n");
    frmAboutKestro box(*t.services().urls, files);
    box.ShowForm();

    box.LabelOn(box.lblCusEmail());
    EXPECT_TRUE(isLinkMarked(box.lblCusEmail()));
    box.LabelOff(box.lblCusEmail());
    EXPECT_TRUE(isPlain(box.lblCusEmail(), box));

    // Over the web address: it lights up and the e-mail label goes plain.
    box.LabelOn(box.lblCusEmail());
    hover(box.lblCusWeb());
    EXPECT_TRUE(isLinkMarked(box.lblCusWeb()));
    EXPECT_TRUE(isPlain(box.lblCusEmail(), box));
    // From there onto the window's empty area: every link goes plain.
    hover(box.lbl_website());
    EXPECT_TRUE(isLinkMarked(box.lbl_website()));
    // Three pixels in from the bottom-right corner; the assert makes sure no child covers that
    // point, so the move lands on the window itself.
    const QPoint empty(box.width() - 3, box.height() - 3);
    ASSERT_EQ(box.childAt(empty), nullptr);
    moveOver(box, empty);
    EXPECT_TRUE(isPlain(box.lblCusWeb(), box));
    EXPECT_TRUE(isPlain(box.lbl_website(), box));
    // A move over a label that reaches the window does not undo the label's mark.
    hover(box.lblCusWeb());
    // The label's centre in its parent's coordinates; the move is sent to the box at that point.
    moveOver(box, box.lblCusWeb().geometry().center());
    EXPECT_TRUE(isLinkMarked(box.lblCusWeb()));
    // The e-mail label clears the web label; the version label clears the website line.
    hover(box.lblCusEmail());
    EXPECT_TRUE(isPlain(box.lblCusWeb(), box));
    hover(box.lbl_website());
    // The version label is not a link; hovering it is what clears the website line here, and its
    // own mark is not checked.
    hover(box.lblVersion());
    EXPECT_TRUE(isPlain(box.lbl_website(), box));
}

TEST_F(AboutBox, LinksOpenTheBrowser)
{
    t.folder().write("manage/dat.cmo", "Kestro\r\nwww.kestro.example\r\ninfo@kestro.example\r\n");
    setSetting("DistributorAddress", "https://distributor.example/terminal");
    frmAboutKestro box(*t.services().urls, files);
    box.ShowForm();
    QTest::mouseClick(&box.lblCusWeb(), Qt::LeftButton);
    QTest::mouseClick(&box.lbl_website(), Qt::LeftButton);
    QTest::mouseClick(&box.lblCusEmail(), Qt::LeftButton);
    EXPECT_EQ(t.services().urls->opened,
              QStringList({"http://www.kestro.example", "https://distributor.example/terminal"}));
}

// The demo's broker file gives its web address as the box wants it, without a scheme.
TEST_F(AboutBox, TheDemosWebAddressOpensAsItIs)
{
    QString error;
    // Fills the terminal folder with the demo's files, its broker file included; on failure the
    // error text is printed.
    ASSERT_TRUE(testsupport::writeDemoFolder(t.folder().path(), "127.0.0.1", 1, QString(), error))
        << error.toStdString();
    frmAboutKestro box(*t.services().urls, files);
    box.ShowForm();
    QTest::mouseClick(&box.lblCusWeb(), Qt::LeftButton);
    ASSERT_EQ(t.services().urls->opened.size(), 1);
    // The opened URL's host is exactly the label text.
    EXPECT_EQ(QUrl(t.services().urls->opened.first()).host(), box.lblCusWeb().text());
}

TEST_F(AboutBox, ShowFormShowsOnTopAndAReopenedBoxIsFilledAfresh)
{
    t.folder().write("manage/dat.cmo", "Kestro\r\n");
    writePicture();
    frmAboutKestro box(*t.services().urls, files);
    box.ShowForm();
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box.windowTitle(), "About");
    // writePicture put a logo in place, so unlike the broker-file rows this box shows a picture.
    EXPECT_FALSE(box.Image1().pixmap().isNull());

    // Shown again while loaded: the contents stay.
    t.folder().write("manage/dat.cmo", "Orbis Brokers\r\n");
    box.ShowForm();
    EXPECT_EQ(box.lblCusName().text(), "Kestro");
    // Closed, it is unloaded: the next showing reads the file again.
    box.close();
    box.ShowForm();
    EXPECT_EQ(box.lblCusName().text(), "Orbis Brokers");
    EXPECT_EQ(box.CompanyName(), "Orbis Brokers");

    // Without a window manager's close box: the OK button, inside the window, and Esc close it.
    EXPECT_TRUE(box.rect().contains(box.cmdOK().geometry()));
    EXPECT_GT(box.cmdOK().y(), box.lbl_website().geometry().bottom());
    box.cmdOK().click();
    EXPECT_FALSE(box.isVisible());
    box.ShowForm();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &escape);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBox, Gallery)
{
    t.folder().write("manage/dat.cmo", "Kestro Markets\r\nwww.kestro.example\r\nsupport@kestro.example\r\n");
    writePicture();
    frmAboutKestro box(*t.services().urls, files);
    box.ShowForm();
    const QString path = testsupport::saveToGallery(box, "window-frmAboutKestro");
    ASSERT_FALSE(path.isEmpty());
    // The picture is in device pixels: at a ratio of 2, a 400 by 300 box saves as 800 by 600.
    EXPECT_EQ(QImage(path).size(), box.size() * box.devicePixelRatio());
}
