// The account session as the operator sees it: waiting mode, connection state, a refused
// login, the login completion (valid and invalid account), the distribution decimals and the
// session's look-ups.

#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/account_list_file.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/status_text.h"
#include "terminal/shell/shell_ids.h"
#include "tests/terminal/sessions/session_fixture.h"

#include <QAction>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using namespace sessiontest;

// The colours the row's status cell is expected in: red while it reads disconnected, white once
// connected.
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);

// A snapshot of everything the waiting-mode report can touch: two status-bar panes, the row's
// status text and colour, two limit-order buttons and three accounts-popup items. The defaulted
// comparison lets one whole snapshot be checked at once.
struct Screen
{
    QString waiting, connection, status;
    QColor statusColour;
    bool submit, distribute, remove, login, logout;
    friend bool operator==(const Screen &, const Screen &) = default;
};

Screen screenOf(SessionFixture &f)
{
    // A menu item that cannot be found counts as disabled, so a missing item can never pass as
    // enabled.
    const auto enabled = [&f](int item) {
        const QAction *action = FindMenuControl(f.t.terminal(), shellid::AccountsPopup, item);
        return action && action->isEnabled();
    };
    frmlimitorder &entry = f.t->frmlimitorder();
    // Column 2 of row C1 is the status cell. The three popup items fill the last three fields in
    // the order they are listed.
    return {StatusText(f.t.terminal(), shellid::WaitingStatus),
            StatusText(f.t.terminal(), shellid::ConnectionStatus),
            f.cell("C1", 2),
            f.rows().textColor(f.row("C1"), 2),
            entry.cmdsubmitlimiorder.isEnabled(),
            entry.cmdlimiorderdis.isEnabled(),
            enabled(100020),
            enabled(100018),
            enabled(100019)};
}

TEST(SessionLogin, WaitingModeWritesTheStatusBarTheRowAndTheButtons)
{
    struct Case
    {
        qint32 mode;
        Screen expected;
    };
    // The set-up state each case starts from. Every pane holds "before", so a pane the handler
    // leaves alone shows up unchanged. Modes 3 and -1 expect exactly this state, so any value
    // outside 0 to 2 changes nothing.
    const Screen before{"before", "before", "Disconnected", Red, true, false, false, false, false};
    const Case cases[] = {
        {2, {"Connecting", "before", "Connecting", Red, false, false, false, false, false}},
        {1, {"Waiting", "Connected", "Disconnected", Red, false, false, false, false, false}},
        {0, {"", "before", "Disconnected", Red, true, true, true, true, true}},
        {3, before},
        {-1, before},
    };
    // Each mode gets a fresh fixture, so no case sees what an earlier case wrote.
    for (const Case &c : cases) {
        SessionFixture f;
        auto session = f.add("ann", 71);
        SetStatusText(f.t.terminal(), shellid::WaitingStatus, "before");
        SetStatusText(f.t.terminal(), shellid::ConnectionStatus, "before");
        f.t->frmlimitorder().cmdsubmitlimiorder.setEnabled(true);
        f.t->frmlimitorder().cmdlimiorderdis.setEnabled(false);
        for (int item : {100020, 100018, 100019})
            FindMenuControl(f.t.terminal(), shellid::AccountsPopup, item)->setEnabled(false);
        // This checks the set-up itself, so a failure below comes from the report and not from the
        // preparation.
        ASSERT_EQ(screenOf(f), before);

        // The raw number is cast straight to the enum, so out-of-range values reach the handler as
        // they are.
        fakeOf(session).raise().WaitingMode(orbiton::WaitingModeEnum(c.mode));
        EXPECT_EQ(screenOf(f), c.expected) << "mode " << c.mode;
    }
}

TEST(SessionLogin, ConnectionStateShowsTheStateAndADisconnectTakesOutExactlyThisShare)
{
    SessionFixture f;
    auto ann = f.add("ann", 71);
    auto bob = f.add("bob", 72);
    fakeOf(ann).raise().ConnectionState(true);
    EXPECT_EQ(f.cell("C1", 2), "Connected");
    EXPECT_EQ(f.rows().textColor(f.row("C1"), 2), White);

    // The margin figures arrive negative but are totalled as positive, and the margin level is
    // totalled times 100. For example, bob's -100 and 2 become 100 and 200 in the totals checked
    // after ann leaves.
    fakeOf(ann).raise().SummariesChanged(1000, -10, 5, 995, -200, 4.5, 795);
    fakeOf(bob).raise().SummariesChanged(500, 20, 0, 520, -100, 2, 420);
    // The note in column 4 is set so the test can show that a disconnect leaves it in place while
    // clearing columns 5 to 11.
    f.rows().setText(f.row("C1"), 4, "a note");

    fakeOf(ann).raise().ConnectionState(false);
    EXPECT_EQ(f.cell("C1", 2), "Disconnected");
    EXPECT_EQ(f.rows().textColor(f.row("C1"), 2), Red);
    EXPECT_EQ(f.cell("C1", 4), "a note");
    for (int column = 5; column <= 11; ++column)
        EXPECT_EQ(f.cell("C1", column), "") << column;
    const TerminalState &s = f.t->state();
    // After ann's disconnect the totals equal bob's figures alone, so only ann's share was
    // subtracted.
    EXPECT_EQ((std::vector<double>{s.TotalBalance, s.TotalFltPL, s.TotalCredit, s.TotalEquity, s.TotalMarginReq,
                                   s.TotalMarginLevel, s.TotalFreeMargin}),
              (std::vector<double>{500, 20, 0, 520, 100, 200, 420}));
    f.t->refresh().runBatch(); // the totals line is written once per batch
    // The exact text is pinned, including the spacing, two decimals and the trailing " %".
    EXPECT_EQ(f.t->frmTrade().lbmSummaries.text(),
              "Balance:500.00   Flt P/L:20.00   Credit:0.00   Equity:520.00   Used Margin:100.00   "
              "Free Margin:420.00   Margin Level:200.00 %");
    // The test expects ann's remembered share to be zeroed. The repeated disconnect below then
    // leaves the total at 500.
    EXPECT_EQ(ann->preBalance, 0);
    EXPECT_EQ(ann->preMarginLevel, 0);
    // A second disconnect takes out nothing more.
    fakeOf(ann).raise().ConnectionState(false);
    EXPECT_EQ(s.TotalBalance, 500);

    // Without its row the totals step still runs.
    f.rows().remove("C2");
    // With row C2 gone, bob's disconnect still subtracts his share, bringing every total back to
    // 0.
    fakeOf(bob).raise().ConnectionState(false);
    EXPECT_EQ(s.TotalBalance, 0);
    EXPECT_EQ(s.TotalMarginLevel, 0);
}

TEST(SessionLogin, ARefusedLoginWritesOnlyTheNote)
{
    SessionFixture f;
    auto ann = f.add("ann", 71);
    // This counts the API calls made so far, so the check below proves that a refused login makes
    // no further call.
    const auto calls = f.t.apis().log().entries.size();
    fakeOf(ann).raise().InvalidUsernamePassword();
    EXPECT_EQ(f.cell("C1", 4), "Invalid username or password");
    EXPECT_EQ(f.cell("C1", 2), "Disconnected");
    EXPECT_EQ(f.t.apis().log().entries.size(), calls);
}

TEST(SessionFigures, TotalsFollowEverySessionsLastFigures)
{
    struct Step
    {
        // The index into the sessions array built for each case.
        int session; // 0 ann, 1 bob
        bool disconnect;
        // On a disconnect step these figures are ignored; only ConnectionState(false) is raised.
        double balance, fltPL, credit, equity, marginReq, marginLevel, effMargin;
    };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        // The expected totals use the same sign and scale as the test above: margin becomes
        // positive and the level is times 100. For example, annA's -200 and 4.5 become 200 and
        // 450.
        std::vector<double> totals; // balance, flt, credit, equity, used margin, level, free margin
    };
    const Step annA{0, false, 1000, -10, 5, 995, -200, 4.5, 795};
    const Step annB{0, false, 900, 10, 0, 910, -300, 3, 610};
    const Step bobA{1, false, 500, 20, 0, 520, -100, 2, 420};
    const Step annGone{0, true, 0, 0, 0, 0, 0, 0, 0};
    // "the same twice" keeps 1000, so a session's new figures replace its old share instead of
    // adding to it. "two add up" sums even the level: 450 + 200 = 650. "disconnect removes the
    // last" ends at bob's figures, so annGone takes out annB's figures and not annA's.
    const Case cases[] = {
        {"one", {annA}, {1000, -10, 5, 995, 200, 450, 795}},
        {"the same twice", {annA, annA}, {1000, -10, 5, 995, 200, 450, 795}},
        {"replaced", {annA, annB}, {900, 10, 0, 910, 300, 300, 610}},
        {"two add up", {annA, bobA}, {1500, 10, 5, 1515, 300, 650, 1215}},
        {"disconnect removes the last", {annA, bobA, annB, annGone}, {500, 20, 0, 520, 100, 200, 420}},
        {"back after a disconnect", {annA, annGone, annB}, {900, 10, 0, 910, 300, 300, 610}},
    };
    for (const Case &c : cases) {
        SessionFixture f;
        // The sessions get keys C1 and C2 in creation order.
        CClientAPIManagers::Session sessions[] = {f.add("ann", 71), f.add("bob", 72)};
        for (const Step &step : c.steps) {
            FakeClientApi &api = fakeOf(sessions[step.session]);
            if (step.disconnect)
                api.raise().ConnectionState(false);
            else
                api.raise().SummariesChanged(step.balance, step.fltPL, step.credit, step.equity, step.marginReq,
                                     step.marginLevel, step.effMargin);
        }
        const TerminalState &s = f.t->state();
        EXPECT_EQ((std::vector<double>{s.TotalBalance, s.TotalFltPL, s.TotalCredit, s.TotalEquity, s.TotalMarginReq,
                                       s.TotalMarginLevel, s.TotalFreeMargin}),
                  c.totals)
            << c.name;
    }
}

TEST(SessionFigures, SummaryLineAndRowAfterAChange)
{
    SessionFixture f;
    auto ann = f.add("ann", 71);
    // The API's stored figures are set too, because the row is filled from the API's own figures
    // rather than from the event's arguments.
    fakeOf(ann).summaries[71] = {1234.5, -12, 0, 1222.5, -300, 1.5, 922.5};
    fakeOf(ann).raise().SummariesChanged(1234.5, -12, 0, 1222.5, -300, 1.5, 922.5);
    f.t->refresh().runBatch();
    EXPECT_EQ(f.t->frmTrade().lbmSummaries.text(),
              "Balance:1,234.50  Flt P/L:-12.00   Credit:0.00  Equity:1,222.50  Used Margin:300.00  "
              "Free Margin:922.50  Margin Level:150.00 %");
    // The row is refreshed from the API's figures and marked connected.
    EXPECT_EQ(f.cell("C1", 5), "1,234.50");
    // Column 10 shows the level of 1.5 as a percentage, 150.00%.
    EXPECT_EQ(f.cell("C1", 10), "150.00%");
    // The row reads connected even though no ConnectionState was raised.
    EXPECT_EQ(f.cell("C1", 2), "Connected");
    // Exactly one AccountSummaries query per change.
    EXPECT_EQ(f.t.apis().log().count("AccountSummaries"), 1);
}

TEST(SessionFigures, Lookups)
{
    SessionFixture f;
    auto ann = f.add("ann", 71);
    FakeClientApi &api = fakeOf(ann);
    api.addSymbol(5, "EURUSD", 1.1, 1.2);
    api.addSymbol(9, "GBPUSD", 1.3, 1.4);

    // Look-up by name is exact and case-sensitive. An unknown or empty name gives 0, not an error.
    EXPECT_EQ(ann->GetIDByName("GBPUSD"), 9);
    EXPECT_EQ(ann->GetIDByName("gbpusd"), 0);
    EXPECT_EQ(ann->GetIDByName(""), 0);

    double figures[7] = {1, 2, 3, 4, 5, 6, 7};
    // The binding gives seven references into the array, so Summary's out-parameters write
    // straight into it.
    auto &[b, fl, c, e, m, l, ef] = figures;
    ann->Summary(71, b, fl, c, e, m, l, ef); // no figures known: left as passed
    EXPECT_EQ((std::vector<double>(figures, figures + 7)), (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
    // Once figures exist for account 71, all seven are copied in order.
    api.summaries[71] = {10, 20, 30, 40, 50, 60, 70};
    ann->Summary(71, b, fl, c, e, m, l, ef);
    EXPECT_EQ((std::vector<double>(figures, figures + 7)), (std::vector<double>{10, 20, 30, 40, 50, 60, 70}));

    // The three arguments appear in the order given, with thousands separators and two decimals.
    EXPECT_EQ(ann->SummaryDesc(1234.5, -5, 0), "Balance: 1,234.50  Equity: -5.00  EffMargin: 0.00");
    // The session finds its row by its key and gives 0 once that row is gone.
    EXPECT_EQ(ann->ClientListItem(), f.row("C1"));
    f.rows().remove("C1");
    EXPECT_EQ(ann->ClientListItem(), 0);
}

// --- the login completion

TEST(LoginCompletion, SoundFirstThenTheDialogsOffsetsAndSelection)
{
    SessionFixture f;
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    // The offsets are distinct per session, so the test can tell which completion set the
    // terminal's offsets.
    fakeOf(ann).gmtOffset = 12;
    fakeOf(ann).serverGmtOffset = 2;
    fakeOf(bob).gmtOffset = 3;
    fakeOf(bob).serverGmtOffset = 5;
    // Both panes are disabled first, so a completion that enables them can be seen.
    f.t->frmaccount().setEnabled(false);
    f.t->frmorder().setEnabled(false);

    // Without its row only the sound is asked for.
    f.rows().remove("C1");
    fakeOf(ann).raise().AllDataAreLoaded();
    ASSERT_EQ(f.t.services().sounds->played.size(), 1);
    EXPECT_TRUE(f.t.services().sounds->played[0].endsWith("/sounds/Connect.WAV"));
    EXPECT_FALSE(f.t->frmaccount().isEnabled());
    EXPECT_EQ(f.t.apis().log().count("SelectAccount"), 0);
    // 123 is the value a fresh terminal starts with, so a completion without a row leaves the
    // offsets untouched.
    EXPECT_EQ(f.t->state().TerminalGMTOffset, 123);

    // With the row back, the same event now enables the panes, takes ann's offsets and selects the
    // account.
    f.t->frmMain().addToListView("ann", 71, true, "", "", 1);
    fakeOf(ann).raise().AllDataAreLoaded();
    EXPECT_TRUE(f.t->frmaccount().isEnabled());
    EXPECT_TRUE(f.t->frmorder().isEnabled());
    EXPECT_EQ(f.t->state().TerminalGMTOffset, 12);
    EXPECT_EQ(f.t->state().TerminalServerGMTOffset, 2);
    fakeOf(bob).raise().AllDataAreLoaded();
    EXPECT_EQ(f.t->state().TerminalGMTOffset, 12); // kept: the first completion decides
    EXPECT_EQ(f.t->state().TerminalServerGMTOffset, 2);
    const auto &log = f.t.apis().log();
    QVariantList selected;
    for (const auto &entry : log.entries)
        if (entry.call.member == "SelectAccount")
            selected << entry.call.arguments;
    // Each account is selected once, in completion order. The first completion, made without a
    // row, selected nothing.
    EXPECT_EQ(selected, (QVariantList{71, 72}));
}

TEST(LoginCompletion, AnInvalidAccountIsReportedLoggedOutAndTakenOut)
{
    SessionFixture f;
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    fakeOf(bob).raise().AllDataAreLoaded(); // bob's login completes
    // SelectAccount is scripted to report an invalid account, which sends ann's completion down
    // the invalid path.
    fakeOf(ann).answers["SelectAccount"] = orbiton::InvalidAccountResult;
    fakeOf(ann).summaries[71] = {1, 2, 3, 4, 5, 6, 7};
    // Ann's figures go into the totals first, so the test can see them taken out. Bob has no
    // figures, hence the total of 0 checked below.
    fakeOf(ann).raise().SummariesChanged(1, 2, 3, 4, 5, 6, 7);
    // The settings file's first line, "2", becomes LotDecimals once the invalid path reaches the
    // settings step.
    f.t.folder().write("manage/settings.buf", "2\r\n");
    // bob's completed load took the reference from ann, the first session, whose load has not
    // completed.
    ASSERT_EQ(f.t->state().ReferenceSession.lock(), bob);

    fakeOf(ann).raise().AllDataAreLoaded();

    EXPECT_EQ(f.cell("C1", 4), "Invalid account ID");
    EXPECT_EQ(f.cell("C1", 2), "Disconnected");
    for (int column = 5; column <= 11; ++column)
        EXPECT_EQ(f.cell("C1", column), "") << column;
    // The Disconnect is counted on the first API object made, ann's.
    EXPECT_EQ(f.t.apis().log().count("Disconnect", 1), 1);
    EXPECT_EQ(f.t->state().TotalBalance, 0);
    const ReportModel &journal = f.t->frmJournal().lvwJournal;
    ASSERT_GE(journal.count(), 1);
    bool journalled = false;
    // The journal may hold other rows, so every row is scanned for one pairing account "71" with
    // the message.
    for (int row = 1; row <= journal.count(); ++row)
        journalled |= journal.text(row, 2) == "71 is invalid account" && journal.text(row, 1) == "71";
    EXPECT_TRUE(journalled);
    // The invalid account is left out of the saved list of connected accounts.
    EXPECT_FALSE(f.readFile("saveconnected.buf").contains("71"));
    // The reference stays with the loaded session; the decimals are read.
    EXPECT_EQ(f.t->state().ReferenceSession.lock(), bob);
    EXPECT_EQ(f.t->state().LotDecimals, "2");
    EXPECT_EQ(f.cell("C2", 2), "Connected");
}

TEST(LoginCompletion, WithoutAReferenceSessionTheInvalidPathEndsBeforeTheSettings)
{
    SessionFixture f;
    auto ann = f.connected("ann", 71);
    fakeOf(ann).answers["SelectAccount"] = orbiton::InvalidAccountResult;
    // The settings file says 2, yet LotDecimals stays empty. With no reference session, the
    // invalid path ends before reading it.
    f.t.folder().write("manage/settings.buf", "2\r\n");
    fakeOf(ann).raise().AllDataAreLoaded();
    EXPECT_EQ(f.cell("C1", 4), "Invalid account ID");
    EXPECT_TRUE(f.t->state().ReferenceSession.expired());
    EXPECT_EQ(f.t->state().LotDecimals, "");
}

TEST(LoginCompletion, ConnectedLineFromTheListOrUserAndAccount)
{
    struct Case
    {
        const char *name;
        bool loaded;         // a list loaded from a file (Save set)
        QByteArray list;     // its content; "-" for no file
        QString expected;    // the line written; "<P:x>" stands for x protected
    };
    // A list line is matched by user and account, ignoring blanks and case, and the first match
    // wins. It is written back as typed, with its password protected. Lines with fewer than the
    // needed fields are skipped. Without a match, the user is written upper-cased.
    const Case cases[] = {
        {"no list line", false, "", "ANN,71"},
        {"missing loaded list", true, "-", "ANN,71"},
        {"matched as typed, plain password protected", false, "bob,x,72\r\nann,secret,71\r\n", "ann,<P:secret>,71"},
        {"short and empty lines skipped", false, "ann\r\n\r\n,\r\n Ann ,pw,71 \r\nann,late,71\r\n", " Ann ,<P:pw>,71 "},
        {"loaded list", true, "ANN,pw2,71,extra\r\n", "ANN,<P:pw2>,71,extra"},
    };
    for (const Case &c : cases) {
        SessionFixture f;
        auto ann = f.connected("ann", 71);
        frmMain &accounts = f.t->frmMain();
        // Save picks the loaded file. loadedFile always points at it, so the savelvinfo cases show
        // that the loaded path is ignored while Save is off.
        const QString listName = c.loaded ? "lists/mine.buf" : "savelvinfo.buf";
        if (c.list != "-")
            f.t.folder().write(listName, c.list);
        accounts.Save = c.loaded;
        accounts.loadedFile = f.t.folder().filePath("lists/mine.buf");

        fakeOf(ann).raise().AllDataAreLoaded();

        // The file must end up with exactly one non-empty line for this connection.
        const QStringList lines = f.readFile("saveconnected.buf").split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << c.name;
        QString expected = c.expected;
        // For "ann,<P:secret>,71", mark is 4 and the '>' is at 13, so clear is mid(7, 6), which is
        // "secret". The replacement spans 10 characters and swaps the placeholder for the file's
        // protected field, so the line then compares literally.
        const int mark = expected.indexOf("<P:");
        if (mark >= 0) {
            const QStringList fields = lines[0].split(',');
            const QString clear = expected.mid(mark + 3, expected.indexOf('>', mark) - mark - 3);
            EXPECT_EQ(f.t->protector().unprotect(fields.value(1)), clear) << c.name;
            expected.replace(mark, expected.indexOf('>', mark) - mark + 1, fields.value(1));
        }
        EXPECT_EQ(lines[0], expected) << c.name;
        // 0x0077 covers every group and other permission bit in Qt's flags, so the file must be
        // readable by its owner only.
        EXPECT_EQ(QFileInfo(connectedListPath()).permissions() & 0x0077, 0) << c.name;
    }
}

TEST(LoginCompletion, NothingIsWrittenUnlessTheRowReadsConnectedWithoutANote)
{
    for (const bool note : {false, true}) {
        SessionFixture f;
        // Without the note, the session is added but never connected, so its row does not read
        // "Connected".
        auto ann = note ? f.connected("ann", 71) : f.add("ann", 71);
        if (note)
            f.rows().setText(f.row("C1"), 4, "Invalid account");
        fakeOf(ann).raise().AllDataAreLoaded();
        EXPECT_EQ(f.readFile("saveconnected.buf"), "") << note;
        // With no settings file, the decimals fall back to "1" in both cases. This shows the
        // settings step runs even when nothing is written.
        EXPECT_EQ(f.t->state().LotDecimals, "1") << note; // the settings step runs
    }
}

TEST(LoginCompletion, LotDecimalsFromTheSettingsFile)
{
    struct Case
    {
        const char *name;
        QString previous;
        QByteArray file; // "-" for no file
        QString expected;
    };
    // A non-numeric or empty first line gives "1", and a readable one is trimmed. With a previous
    // value, a missing or empty file keeps it, but an existing file whose first line is empty
    // still resets it to "1".
    const Case cases[] = {
        {"letters", "", "abc\r\n", "1"},     {"blanks around", "", " 2 \r\n3\r\n", "2"},
        {"missing first", "", "-", "1"},     {"empty first", "", "", "1"},
        {"missing later", "3", "-", "3"},    {"empty file later", "3", "", "3"},
        {"empty first line later", "3", "\r\n2\r\n", "1"},
    };
    for (const Case &c : cases) {
        SessionFixture f;
        auto ann = f.connected("ann", 71);
        f.t->state().LotDecimals = c.previous;
        if (c.file != "-")
            f.t.folder().write("manage/settings.buf", c.file);
        fakeOf(ann).raise().AllDataAreLoaded();
        EXPECT_EQ(f.t->state().LotDecimals, c.expected) << c.name;
        // The settings path is recorded on the session in every case, whether or not the file
        // exists.
        EXPECT_TRUE(ann->m_sSettingsFile.endsWith("/manage/settings.buf")) << c.name;
    }
}

// --- re-entrancy

TEST(LoginCompletion, EventsRaisedInsideDisconnectDuringTheInvalidPath)
{
    SessionFixture f;
    auto ann = f.connected("ann", 71);
    FakeClientApi &api = fakeOf(ann);
    api.answers["SelectAccount"] = orbiton::InvalidAccountResult;
    // Disconnect reports the lost connection itself; a waiting-mode report follows it.
    api.whileDisconnecting = [](FakeClientApi &object) {
        object.raise().ConnectionState(false);
        object.raise().WaitingMode(orbiton::NormalMode);
    };
    api.raise().AllDataAreLoaded();
    EXPECT_EQ(f.cell("C1", 4), "Invalid account ID");
    // The waiting-mode report raised inside Disconnect still takes effect, and the note is written
    // as well.
    EXPECT_EQ(StatusText(f.t.terminal(), shellid::WaitingStatus), "");
}

TEST(LoginCompletion, ASessionRemovedByAHandlerOfItsOwnEventIsNotTouchedAfterwards)
{
    SessionFixture f;
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    FakeClientApi &api = fakeOf(ann);
    api.answers["SelectAccount"] = orbiton::InvalidAccountResult;
    CClientAPIManagers &clients = f.clients();
    // The reset inside Disconnect is reported at once (the lost connection comes later); then
    // the call removes the session.
    api.whileDisconnecting = [&clients](FakeClientApi &) {
        // The account check keeps the hook from removing bob, who takes key C1 once ann is gone.
        if (clients.Item("C1") && clients.Item("C1")->m_lAccount == 71)
            clients.Remove("C1");
    };
    std::weak_ptr<CClientAPIManager> gone = ann;
    // The test's own strong reference is dropped, so only the terminal's containers keep ann
    // alive.
    ann.reset();

    api.raise().AllDataAreLoaded();

    // Bob moved to key 1 and keeps his row untouched by the removed session's handler.
    ASSERT_EQ(f.clients().Count(), 1);
    EXPECT_EQ(f.clients().Item("C1"), bob);
    // Bob's row shows his name upper-cased, with no note and still connected: ann's handler wrote
    // nothing into the row that now has key C1.
    EXPECT_EQ(f.cell("C1", 1), "BOB");
    EXPECT_EQ(f.cell("C1", 4), "");
    EXPECT_EQ(f.cell("C1", 2), "Connected");
    // The removed session ends from the event loop, after the API's event has returned.
    EXPECT_FALSE(gone.expired());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(gone.expired());
}

} // namespace
