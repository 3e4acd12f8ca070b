// The terminal's message window: layout rules, answers, several open windows, plain text.

#include "terminal/sessions/message_notifier.h"
#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/message_box_layout.h"
#include "terminal/shell/twips.h"
#include "tests/support/terminal/gallery.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace marvane;

namespace {

// Records every answer of a window.
struct Answers
{
    // Connecting in the constructor, before any window is shown, also records answers sent from
    // inside GeneralNoteMsg itself. The signal passes the button by reference, and the lambda
    // stores its value.
    explicit Answers(frmMsgBox &box)
    {
        QObject::connect(&box, &frmMsgBox::ButtonPessed, [this](int &button) { list.push_back(button); });
    }
    std::vector<int> list;
};

} // namespace

TEST(MessageBoxLayout, RulesInTwips)
{
    // The switch lies at 100: a message length of 100 stays on one line, and 101 wraps.
    EXPECT_FALSE(messageWraps(100));
    EXPECT_TRUE(messageWraps(101));

    const struct
    {
        const char *name;
        QSize label;
        bool second;
        int width, height, button1Left, button2Left, buttonTop;
    } rows[] = {
        // A one-line label: the window is the line plus 1100.
        {"one line", {4000, 195}, false, 5100, 1595, (5100 - 1215) / 2, 0, 240 + 195 + 200},
        // A wrapped label is the wrap width wide and grows downward.
        {"wrapped", {5610, 585}, false, 6710, 1985, (6710 - 1215) / 2, 0, 240 + 585 + 200},
        // Never narrower than 3200.
        {"short", {300, 195}, false, 3200, 1595, (3200 - 1215) / 2, 0, 635},
        // Two buttons, 200 apart about the middle.
        {"two buttons", {4000, 195}, true, 5100, 1595, 2550 - 1215 - 100, 2650, 635},
        {"two buttons, short", {300, 195}, true, 3200, 1595, 1600 - 1215 - 100, 1700, 635},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // ButtonWidth is 1215 twips, as the rows imply. For a one-line label 4000 by 195, the
        // window is 4000 + 1100 = 5100 wide and 195 + 1400 = 1595 high. Buttons sit at 240 + 195 +
        // 200 = 635, and a single button's left edge is (5100 - 1215) / 2 = 1942.
        const MessageBoxLayout l = layOutMessageBox(r.label, MessageBoxMetrics::ButtonWidth, r.second);
        EXPECT_EQ(l.window, QSize(r.width, r.height));
        EXPECT_EQ(l.button1Left, r.button1Left);
        EXPECT_EQ(l.buttonTop, r.buttonTop);
        if (r.second) {
            EXPECT_EQ(l.button2Left, r.button2Left);
            EXPECT_EQ(l.button2Left - (l.button1Left + MessageBoxMetrics::ButtonWidth), 200);
            // The first button's left margin equals the second's right margin, since button1Left +
            // width + button2Left gives the window width.
            EXPECT_EQ(l.button1Left + MessageBoxMetrics::ButtonWidth + l.button2Left, r.width); // symmetric
        }
    }
}

// Layout works in twips converted to pixels at the widget's logical DPI, so the pixel comparisons
// allow 1 for rounding.
TEST(MessageBox, SizesItselfToTheText)
{
    frmMsgBox box;
    const double dpi = logicalDpi(&box);
    const QString hundred(100, QLatin1Char('x'));
    box.MessageBox(hundred, "Alert", 2, "OK", QVariant::fromValue(nullptr), true);
    EXPECT_FALSE(box.lblMsg().wordWrap());
    EXPECT_NEAR(box.width(), box.lblMsg().width() + twipsToPixels(1100, dpi), 1);
    EXPECT_FALSE(box.cmd2().isVisible());
    EXPECT_NEAR(box.cmd1().geometry().center().x(), box.width() / 2, 1);

    // Twenty-one words of four letters joined by twenty blanks make 104 characters, and the "s"
    // brings the text to 105. That is past 100, so the label wraps at 5610 twips.
    const QString words = QString("word ").repeated(21).trimmed() + "s"; // 105 characters
    box.MessageBox(words, "Alert", 2, "OK", QVariant::fromValue(nullptr), true);
    EXPECT_TRUE(box.lblMsg().wordWrap());
    EXPECT_EQ(box.lblMsg().width(), twipsToPixels(5610, dpi));
    EXPECT_GT(box.lblMsg().height(), box.lblMsg().fontMetrics().height());
    // QRect::bottom is inclusive, so bottom() + 1 is the first pixel below the label.
    EXPECT_NEAR(box.cmd1().y(), box.lblMsg().geometry().bottom() + 1 + twipsToPixels(200, dpi), 1);

    // "Hi" is narrower than the minimum, so the window takes 3200 twips.
    box.MessageBox("Hi", "Alert", 2, "OK", QVariant::fromValue(nullptr), true);
    EXPECT_EQ(box.width(), twipsToPixels(3200, dpi));
    box.close();
}

// In the table, 27 stands for Esc. Esc answers 2 whether or not a second button is shown.
TEST(MessageBox, AnswersAndEsc)
{
    const struct
    {
        const char *name;
        bool twoButtons;
        int pressed; // 1, 2, or 27 for Esc
        int answer;
    } rows[] = {
        {"first button", true, 1, 1},
        {"second button", true, 2, 2},
        {"Esc with two buttons", true, 27, 2},
        {"Esc with one button", false, 27, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        frmMsgBox box;
        Answers answers(box);
        box.MessageBox("Close all positions?", "Alert", 3, "Yes",
                       r.twoButtons ? QVariant("No") : QVariant::fromValue(nullptr), false);
        ASSERT_TRUE(box.isVisible()); // shown, and the call has returned
        EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        if (r.pressed == 27)
            QTest::keyClick(&box.cmd1(), Qt::Key_Escape);
        else
            (r.pressed == 1 ? box.cmd1() : box.cmd2()).click();
        // Each row expects exactly one answer, after which the window is hidden.
        EXPECT_EQ(answers.list, std::vector<int>{r.answer});
        EXPECT_FALSE(box.isVisible());
    }
}

// A note sends 1 as soon as it is shown and again when Ok is clicked, so a listener sees two 1s. A
// question sends nothing until a button is pressed.
TEST(MessageBox, NoteAnswersAtOnceAndAgainOnOk)
{
    frmMsgBox box;
    Answers answers(box);
    box.GeneralNoteMsg("No account selected");
    EXPECT_EQ(answers.list, std::vector<int>{1});
    EXPECT_EQ(box.windowTitle(), "Note");
    EXPECT_EQ(box.cmd1().text(), "Ok");
    box.cmd1().click();
    EXPECT_EQ(answers.list, std::vector<int>({1, 1}));

    frmMsgBox question;
    Answers asked(question);
    question.GeneralQuestionMsg("Cancel the order?");
    EXPECT_TRUE(asked.list.empty()); // a question waits for its answer
    EXPECT_EQ(question.windowTitle(), "Alert");
    EXPECT_EQ(question.cmd2().text(), "No");
    question.close();
}

// Neither window is modal, so a second one opens beside the first. Answering one leaves the other
// shown.
TEST(MessageBox, SeveralWindowsStayOpenTogether)
{
    frmMsgBox first;
    frmMsgBox second;
    first.MessageBox("first", "Alert", 2, "OK", QVariant::fromValue(nullptr), true);
    second.MessageBox("second", "Alert", 2, "OK", QVariant::fromValue(nullptr), true);
    EXPECT_TRUE(first.isVisible());
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(first.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    second.cmd1().click();
    EXPECT_TRUE(first.isVisible());
    first.close();
}

TEST(MessageBox, IconsComeFromTheStyle)
{
    const QStyle::StandardPixmap expected[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxCritical,
                                               QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning};
    frmMsgBox box;
    // Icons 1 to 4 map in order to information, critical, question and warning. Each is compared
    // as an image at the label's width. Any other number leaves the picture empty.
    for (int icon = 1; icon <= 4; ++icon) {
        SCOPED_TRACE(icon);
        box.MessageBox("text", "Alert", icon, "OK", QVariant::fromValue(nullptr), true);
        const int size = box.img().width();
        const QImage want = box.style()->standardIcon(expected[icon - 1]).pixmap(size, size).toImage();
        EXPECT_EQ(box.img().pixmap().toImage(), want);
    }
    for (int unknown : {0, 5, -1}) {
        box.MessageBox("text", "Alert", unknown, "OK", QVariant::fromValue(nullptr), true);
        EXPECT_TRUE(box.img().pixmap().isNull()) << unknown;
    }
    box.close();
}

TEST(MessageBox, ShowsTextAsTextWhateverItHolds)
{
    frmMsgBox box;
    box.MessageBox("<b>bold</b><img src=x>", "Alert", 2, "OK", QVariant::fromValue(nullptr), true);
    // Plain-text format keeps tags and image references as characters, so server text is shown as
    // it stands rather than rendered.
    EXPECT_EQ(box.lblMsg().textFormat(), Qt::PlainText);
    EXPECT_EQ(box.lblMsg().text(), "<b>bold</b><img src=x>");

    // A 100 KB server text: laid out and shown, no crash.
    const QString huge = QString("0123456789 ").repeated(100 * 1024 / 11);
    // 100*1024/11 is 9309 repeats of an 11-character chunk, 102399 characters in all. Wrapped at a
    // fixed width, it makes the window taller than it is wide.
    box.MessageBox(huge, "Alert", 2, "OK", QVariant::fromValue(nullptr), true);
    EXPECT_TRUE(box.isVisible());
    EXPECT_GT(box.height(), box.width());
    box.close();
}

TEST(MessageBox, NotifierOpensAWindowThatNothingHolds)
{
    const Notifier notify = messageWindowNotifier();
    notify("Could not login without any account", "");
    frmMsgBox *shown = nullptr;
    // The window from messageWindowNotifier is found among the top-level widgets, since the notify
    // call leaves no pointer to it.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<frmMsgBox *>(w); box && box->isVisible())
            shown = box;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Marvane"); // an empty title shows the program's name
    EXPECT_EQ(shown->lblMsg().text(), "Could not login without any account");
    QPointer<frmMsgBox> watch(shown);
    shown->cmd1().click();
    // The window's deletion after an answer is deferred. Sending posted DeferredDelete events runs
    // it now, so the QPointer can show that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull()); // gone once answered
}

TEST(MessageBox, Gallery)
{
    frmMsgBox one;
    one.MessageBox("The order was accepted by the server.", "Note", 1, "OK", QVariant::fromValue(nullptr), true);
    frmMsgBox two;
    two.MessageBox("Close all selected positions? This cannot be undone, and every checked account "
                   "sends its own close request to the server at once.",
                   "Alert", 3, "Yes", "No", true);
    for (auto [box, name] : {std::pair{&one, "message-box-one-button"}, std::pair{&two, "message-box-two-buttons"}}) {
        const QString path = testsupport::saveToGallery(*box, name);
        ASSERT_FALSE(path.isEmpty()) << name;
        // The saved picture is in device pixels, so its expected size is the widget size times
        // devicePixelRatio.
        EXPECT_EQ(QImage(path).size(), box->size() * box->devicePixelRatio());
        box->close();
    }
}
