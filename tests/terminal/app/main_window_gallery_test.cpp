// Pictures of the main window with its docked panes, the journal with a few rows, the question
// box and the confirmation window.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/frm_sure.h"
#include "terminal/app/question_box.h"
#include "terminal/panes/frm_journal.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/test_terminal.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace marvane;

namespace {

void expectPicture(QWidget &widget, const QString &name)
{
    // An empty path means the picture was not saved. Reloading the image and requiring more than
    // 100 by 50 pixels catches a blank or failed capture.
    const QString path = testsupport::saveToGallery(widget, name);
    ASSERT_FALSE(path.isEmpty()) << name.toStdString();
    const QImage picture(path);
    EXPECT_GT(picture.width(), 100) << name.toStdString();
    EXPECT_GT(picture.height(), 50) << name.toStdString();
}

TEST(MainWindowGallery, MainWindowJournalAndQuestions)
{
    testsupport::TestTerminal ctx;
    // The first item of the broker file becomes the window title in the picture.
    ctx.folder().write("manage/dat.cmo", "Kestro Markets\r\n");
    frmMdiNew &window = ctx->mainWindow();
    window.MDIForm_Load();
    // Load maximizes the window, so its state is set back to normal first; otherwise the resize to
    // 1280 by 800 would not take effect.
    window.setWindowState(Qt::WindowNoState);
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    expectPicture(window, "main-window");

    frmJournal &journal = ctx->frmJournal();
    // A fixed clock gives the journal rows the same times on every run, so the picture does not
    // change from one run to the next.
    ctx.clock().set(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    journal.Add("Logged in", 1001, true);
    journal.Add("Buy 1.00 EURUSD at 1.08420: order accepted", 1001, true);
    journal.Add("Sell 0.50 GBPUSD: Not enough money", 1002, true);
    journal.Add("Disconnected", -1, true);
    // The batch is run so the added rows are on screen before the picture is taken.
    ctx->refresh().runBatch();
    window.close(); // the journal leaves its pane to be pictured alone
    // Detached from its pane and marked not to show on screen, the journal becomes its own
    // top-level widget. It can then be resized and pictured without a visible window.
    journal.setParent(nullptr);
    journal.setAttribute(Qt::WA_DontShowOnScreen);
    journal.show();
    journal.resize(720, 240);
    QApplication::processEvents();
    expectPicture(journal, "journal");

    CQuestionBox &box = ctx->QuestionBox();
    box.Show("Are you sure you want to close selected postion(s) at current market price(s)?", 1);
    // The picture is taken of the box's message widget, not of the box object itself.
    expectPicture(box.MsgBox(), "question-box");

    frmSure &sure = ctx->frmSure();
    sure.GeneralQuestionMsg("Logout All");
    QApplication::processEvents();
    expectPicture(sure, "confirmation");
}

} // namespace
