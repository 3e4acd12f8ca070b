// The question box and the confirmation window: the texts they ask, and that only Yes runs the
// action of the question last asked.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/frm_sure.h"
#include "terminal/app/question_box.h"
#include "tests/support/terminal/test_terminal.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace marvane;

namespace {

// SetUp replaces each of the box's four action callbacks with one that appends a tag to ran. A
// test can then read which action Yes ran, and in what order, without any real trading.
class QuestionBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQuestionBox &box = ctx->QuestionBox();
        box.actions.closeSelectedTrades = [this] { ran << "closeAllse"; };
        box.actions.closeSelectedPositions = [this] { ran << "closepos"; };
        // Records the arguments the box passes. For example, account 1001 and order 55 give
        // "cancel 1001/55".
        box.actions.cancelOrder = [this](qint32 account, qint32 order) {
            ran << QString("cancel %1/%2").arg(account).arg(order);
        };
        box.actions.closeSinglePosition = [this] { ran << "close_single"; };
    }
    CQuestionBox &box() { return ctx->QuestionBox(); }

    testsupport::TestTerminal ctx;
    QStringList ran;
};

TEST_F(QuestionBoxTest, YesRunsTheActionOfTheType)
{
    // The cancel action reads the account and order from terminal state, not from the question
    // text.
    ctx->state().CancelOrderAccount = 1001;
    ctx->state().CancelOrderNumber = 55;
    const struct
    {
        qint32 type;
        const char *text;
        QStringList ran;
    } cases[] = {
        {1, "Are you sure you want to close selected postion(s) at current market price(s)?", {"closeAllse"}},
        {2, "Are you sure you want to close selected postion(s) at current market price(s)?", {"closepos"}},
        {3, "Are you sure you want to cancel order number 55?", {"cancel 1001/55"}},
        {4, "Are you sure you want to close selected postion at current market price?", {"close_single"}},
        {9, "Anything else?", {}},
    };
    // For each case, Show sets the type and text and Yes is clicked. Type 9 has no action, so ran
    // stays empty.
    for (const auto &entry : cases) {
        // Cleared on every pass so each case sees only the action its own Yes ran.
        ran.clear();
        box().Show(entry.text, entry.type);
        EXPECT_EQ(box().QuestionType(), entry.type);
        EXPECT_TRUE(box().MsgBox().isVisible());
        EXPECT_EQ(box().MsgBox().windowTitle(), "Alert");
        EXPECT_EQ(box().MsgBox().lblMsg().text(), entry.text);
        EXPECT_EQ(box().MsgBox().cmd1().text(), "Yes");
        EXPECT_EQ(box().MsgBox().cmd2().text(), "No");
        box().MsgBox().cmd1().click();
        EXPECT_EQ(ran, entry.ran) << entry.type;
    }
}

TEST_F(QuestionBoxTest, NoAndTheCloseBoxRunNothing)
{
    // Three ways to dismiss the box are tried: No, closing the window, and Hide. None of them
    // reaches an action.
    box().Show("Are you sure you want to cancel order number 5?", 3);
    box().MsgBox().cmd2().click();
    box().Show("Are you sure you want to cancel order number 5?", 3);
    box().MsgBox().close();
    box().Show("Are you sure you want to cancel order number 5?", 3);
    box().Hide();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(box().MsgBox().isVisible());
}

TEST_F(QuestionBoxTest, TheNewestQuestionIsTheOneAnswered)
{
    box().Show("Are you sure you want to close selected postion(s) at current market price(s)?", 1);
    // The second Show replaces the first question before it is answered, so Yes runs only the type
    // 4 action.
    box().Show("Are you sure you want to close selected postion at current market price?", 4);
    EXPECT_EQ(box().MsgBox().lblMsg().text(), "Are you sure you want to close selected postion at current market price?");
    box().MsgBox().cmd1().click();
    EXPECT_EQ(ran, QStringList{"close_single"});

    // The cancel question runs on the order held when the operator answers.
    ctx->state().CancelOrderAccount = 7;
    ctx->state().CancelOrderNumber = 1;
    box().Show("Are you sure you want to cancel order number 1?", 3);
    // The order number changes after Show but before Yes. The action uses the value held at the
    // click, 2, not the 1 in the text.
    ctx->state().CancelOrderNumber = 2;
    box().MsgBox().cmd1().click();
    EXPECT_EQ(ran.last(), "cancel 7/2");
}

TEST(ConfirmationWindow, AsksWithoutWaitingAndRunsTheLastModeShown)
{
    testsupport::TestTerminal ctx;
    QWidget &main = ctx->mainWindow();
    // The main window is placed and shown so the confirmation's centring can be measured against a
    // known geometry.
    main.setGeometry(100, 80, 900, 600);
    main.show();
    frmSure &sure = ctx->frmSure();
    QStringList ran;
    // The callbacks capture ran by reference; ran, sure and ctx all live until the test ends.
    sure.logoutAll = [&] { ran << "logout all"; };
    sure.removeAll = [&] { ran << "remove all"; };

    sure.GeneralQuestionMsg("Logout All");
    EXPECT_TRUE(sure.isVisible()); // returned at once, still open
    EXPECT_EQ(sure.windowTitle(), "Alert");
    EXPECT_EQ(sure.lblMsg.text(), " Are you sure to logout all accounts?");
    // "Logout All" selects mode "L"; that mode decides which callback Yes runs.
    EXPECT_EQ(sure.mode(), "L");
    EXPECT_EQ(sure.cmd1.text(), "Yes");
    EXPECT_EQ(sure.cmd2.text(), "No");
    // Over the middle of the main window, not in a corner of the screen.
    EXPECT_LE((sure.geometry().center() - main.geometry().center()).manhattanLength(), 2);

    // A newer question replaces the open one in the same window.
    sure.GeneralQuestionMsg("Remove All");
    // The same window now asks the remove question. Yes below runs only removeAll and hides the
    // window.
    EXPECT_EQ(sure.lblMsg.text(), " Are you sure to remove all accounts?");
    sure.cmd1.click();
    EXPECT_EQ(ran, QStringList{"remove all"});
    EXPECT_FALSE(sure.isVisible());

    sure.GeneralQuestionMsg("Logout All");
    sure.cmd2.click();
    EXPECT_FALSE(sure.isVisible());
    // An unknown kind empties the text and keeps the mode.
    sure.GeneralQuestionMsg("Log everything");
    // The unknown kind leaves the mode from the previous "Logout All" call, so Yes runs logout
    // all.
    EXPECT_EQ(sure.lblMsg.text(), "");
    sure.cmd1.click();
    EXPECT_EQ(ran, (QStringList{"remove all", "logout all"}));
}

} // namespace
