// The report list store: keys, positions, cells and row attributes, batched announcements.

#include "platform/fault.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/shell/report_model.h"
#include "tests/support/terminal/test_terminal.h"

#include <QSignalSpy>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using marvane::ReportModel;

namespace {

class ReportModelTest : public ::testing::Test
{
protected:
    ReportModelTest()
    {
        model.setHeaders({"Account", "Name", "Price"});
    }

    QStringList keys() const
    {
        QStringList out;
        for (int p = 1; p <= model.count(); ++p)
            out << model.key(p);
        return out;
    }

    testsupport::TestTerminal t;
    ReportModel model{t->refresh()};
};

} // namespace

TEST_F(ReportModelTest, KeysPositionsAndRowAttributes)
{
    EXPECT_EQ(model.add("C1", "first"), 1);
    EXPECT_EQ(model.add("C2", "second"), 2);
    EXPECT_EQ(model.add("C0", "top", 1), 1);
    EXPECT_EQ(model.add("C3", "end", model.count() + 1), 4);
    EXPECT_EQ(keys(), QStringList({"C0", "C1", "C2", "C3"}));

    // A key that is there already, in any letter case, is refused and changes nothing.
    EXPECT_EQ(model.add("c2", "again"), 0);
    EXPECT_EQ(model.count(), 4);
    EXPECT_EQ(model.text(3), "second");

    const struct
    {
        QString key;
        int position;
    } lookups[] = {{"C0", 1}, {"c1", 2}, {"C3", 4}, {"C9", 0}, {"", 0}};
    for (const auto &l : lookups)
        EXPECT_EQ(model.position(l.key), l.position) << l.key.toStdString();

    // Cells and attributes read back as written.
    model.setText(2, 2, "1.2345");
    model.setTextColor(2, 2, QColor(255, 0, 0));
    model.setBold(2, 1, true);
    model.setTag(2, "tag-1");
    model.setSmallIcon(2, 3);
    model.setChecked(2, true);
    EXPECT_EQ(model.text(2, 2), "1.2345");
    EXPECT_EQ(model.text(2, 1), "");
    EXPECT_EQ(model.textColor(2, 2), QColor(255, 0, 0));
    EXPECT_FALSE(model.textColor(2, 1).isValid());
    EXPECT_TRUE(model.bold(2, 1));
    EXPECT_FALSE(model.bold(2, 2));
    EXPECT_EQ(model.tag(2), "tag-1");
    EXPECT_EQ(model.smallIcon(2), 3);
    EXPECT_TRUE(model.checked(2));
    // Black is the palette's text colour, so it shows on the dark theme.
    model.setTextColor(2, 2, QColor(0, 0, 0));
    EXPECT_FALSE(model.textColor(2, 2).isValid());

    // The row keeps its cells when rows above it come and go; lookups follow it.
    model.remove(1);
    EXPECT_TRUE(model.remove("C3"));
    EXPECT_FALSE(model.remove("C3"));
    EXPECT_EQ(keys(), QStringList({"C1", "C2"}));
    EXPECT_EQ(model.position("C1"), 1);
    EXPECT_EQ(model.tag(1), "tag-1");
    EXPECT_EQ(model.text(1, 2), "1.2345");

    model.clear();
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.position("C1"), 0);
    EXPECT_EQ(model.add("C1"), 1); // a cleared key can come back
}

TEST_F(ReportModelTest, KeysBeyondAsciiMatchInAnyLetterCase)
{
    // Letters outside ASCII, one that folds to an ASCII letter (the Kelvin sign to "k") and one
    // outside the basic plane (Deseret, written as a surrogate pair).
    EXPECT_EQ(model.add(QString::fromUtf8("\u00C4rger"), "umlaut"), 1);
    EXPECT_EQ(model.add(QString::fromUtf8("\u212A1"), "kelvin"), 2);
    EXPECT_EQ(model.add(QString::fromUtf8("\U00010400x"), "deseret"), 3);
    EXPECT_EQ(model.add(QString::fromUtf8("\u00C4rge"), "shorter"), 4);

    const struct
    {
        const char *key;
        int position;
    } lookups[] = {{"\u00E4RGER", 1}, {"k1", 2}, {"K1", 2}, {"\U00010428X", 3}, {"\u00E4rge", 4},
                   {"argerr", 0},     {"\u00E4rgerr", 0}, {"\U00010428", 0}};
    for (const auto &l : lookups)
        EXPECT_EQ(model.position(QString::fromUtf8(l.key)), l.position) << l.key;
    EXPECT_EQ(model.add("K1", "again"), 0);

    // A row keeps its place under another spelling of its key and is found by it.
    EXPECT_TRUE(model.setKey(2, "K1"));
    EXPECT_EQ(model.position(QString::fromUtf8("\u212A1")), 2);
    EXPECT_FALSE(model.setKey(2, QString::fromUtf8("\u00E4RGER")));
    EXPECT_TRUE(model.remove(QString::fromUtf8("\U00010428X")));
    EXPECT_EQ(model.position("k1"), 2);
    EXPECT_EQ(model.position(QString::fromUtf8("\u00C4RGE")), 3);
}
TEST_F(ReportModelTest, BadPositionsAndColumnsRaiseFaults)
{
    model.add("C1");
    const auto subscript = [](auto &&call) {
        try {
            call();
        } catch (const platform::Fault &f) {
            return f.kind() == platform::FaultKind::Subscript;
        }
        return false;
    };
    EXPECT_TRUE(subscript([&] { model.text(0); }));
    EXPECT_TRUE(subscript([&] { model.text(2); }));
    EXPECT_TRUE(subscript([&] { model.setText(1, 3, "x"); }));
    EXPECT_TRUE(subscript([&] { model.setText(1, -1, "x"); }));
    EXPECT_TRUE(subscript([&] { model.remove(5); }));
    EXPECT_TRUE(subscript([&] { model.add("C2", "", 3); }));
    EXPECT_EQ(model.count(), 1);
}

TEST_F(ReportModelTest, WritesAreReadAtOnceAndAnnouncedOncePerBatch)
{
    for (int i = 1; i <= 500; ++i)
        model.add(QStringLiteral("S%1").arg(i), QStringLiteral("Symbol %1").arg(i));
    t->refresh().runBatch();
    QSignalSpy changed(&model, &ReportModel::dataChanged);

    for (int p = 1; p <= 500; ++p) {
        model.setText(p, 2, QString::number(p * 1.5));
        ASSERT_EQ(model.text(p, 2), QString::number(p * 1.5)); // the store changed at once
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(t->refresh().pending());

    t->refresh().runBatch();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 2));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(499, 2));

    // A write of the same text is no change; the next batch has nothing to say.
    model.setText(7, 2, model.text(7, 2));
    t->refresh().runBatch();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ReportModelTest, RowsAreAnnouncedWhenTheyComeAndGo)
{
    QSignalSpy inserted(&model, &ReportModel::rowsInserted);
    QSignalSpy removed(&model, &ReportModel::rowsRemoved);
    QSignalSpy reset(&model, &ReportModel::modelReset);
    QSignalSpy changed(&model, &ReportModel::dataChanged);

    model.add("C1");
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.rowCount(), 1);
    model.setText(1, 1, "written");
    model.add("C0", "", 1); // above the changed row
    model.remove("C0");
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(removed.count(), 1);

    // The changed row moved twice before the batch ended: the announcement follows it.
    t->refresh().runBatch();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 1));

    // A bulk load is one reset, and its writes need no further announcement.
    {
        ReportModel::BulkLoad load(model);
        for (int i = 2; i <= 100; ++i) {
            model.add(QStringLiteral("C%1").arg(i));
            model.setText(model.count(), 2, "1");
        }
    }
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(model.rowCount(), 100);
    t->refresh().runBatch();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ReportModelTest, BatchesComeAtMostEvery16Ms)
{
    model.add("C1");
    QSignalSpy changed(&model, &ReportModel::dataChanged);
    auto &clock = t.clock();

    model.setText(1, 1, "a");
    t->refresh().inputHandled(); // the first batch runs as soon as the input is handled
    EXPECT_EQ(changed.count(), 1);

    clock.advance(5);
    model.setText(1, 1, "b");
    t->refresh().inputHandled(); // 5 ms after the last batch: held back
    EXPECT_EQ(changed.count(), 1);
    clock.advance(10);
    EXPECT_EQ(changed.count(), 1);
    clock.advance(1); // 16 ms after the first batch
    EXPECT_EQ(changed.count(), 2);

    // Long after: at once again.
    clock.advance(100);
    model.setText(1, 1, "c");
    t->refresh().inputHandled();
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ReportModelTest, TheEventLoopEndsTheBatchOnItsOwn)
{
    model.add("C1");
    QSignalSpy changed(&model, &ReportModel::dataChanged);
    model.setText(1, 1, "a");
    model.setText(1, 2, "b");
    EXPECT_TRUE(changed.wait(1000)); // the loop about to wait for input ends the batch
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(t->refresh().pending());
}

namespace {

// Runs the event loop, which waits for input between its turns as the program's does, until
// done() holds; false after 5 s.
bool loopUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Input that reaches the loop over several of its turns (one price over many sockets): each
// turn writes one row and leaves the next write queued for the following turn.
struct TurnByTurnWrites
{
    ReportModel &model;
    std::function<void(int)> eachTurn;
    int turns = 0;
    int written = 0;
    void next()
    {
        ++written;
        model.setText(written, 2, QString::number(written));
        if (eachTurn)
            eachTurn(written);
        if (written < turns)
            QMetaObject::invokeMethod(&model, [this] { next(); }, Qt::QueuedConnection);
    }
};

} // namespace

TEST_F(ReportModelTest, WritesOverSeveralLoopTurnsAreOneBatch)
{
    for (int i = 1; i <= 5; ++i)
        model.add(QStringLiteral("C%1").arg(i));
    t->refresh().runBatch();
    t.clock().advance(100);
    QSignalSpy changed(&model, &ReportModel::dataChanged);
    TurnByTurnWrites writes{model, {}, 5};
    QList<int> writtenWhenAnnounced;
    QObject::connect(&model, &ReportModel::dataChanged, [&] { writtenWhenAnnounced << writes.written; });
    QMetaObject::invokeMethod(&model, [&] { writes.next(); }, Qt::QueuedConnection);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(writtenWhenAnnounced, QList<int>{5});
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 2));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(4, 2));
}

TEST_F(ReportModelTest, AYoungBatchWaitsOutAShortPauseInTheInput)
{
    using marvane::RefreshScheduler;
    for (int i = 1; i <= 2; ++i)
        model.add(QStringLiteral("C%1").arg(i));
    t->refresh().runBatch();
    t.clock().advance(100);
    QSignalSpy changed(&model, &ReportModel::dataChanged);
    QList<int> writtenWhenAnnounced;
    int written = 0;
    QObject::connect(&model, &ReportModel::dataChanged, [&] { writtenWhenAnnounced << written; });
    // The first sender's input, then the loop idles (waits for input) for a millisecond before
    // the second's comes: one batch.
    QElapsedTimer pause;
    QMetaObject::invokeMethod(&model, [&] {
        model.setText(++written, 2, "first");
        pause.start();
        QTimer::singleShot(1, Qt::PreciseTimer, &model, [&] {
            // A machine that stalled this test for longer than the pause that is waited out
            // proves nothing either way.
            if (pause.elapsed() < RefreshScheduler::InputPauseMs)
                model.setText(++written, 2, "second");
        });
    }, Qt::QueuedConnection);
    ASSERT_TRUE(loopUntil([&] { return written > 0 && !t->refresh().pending(); }));
    if (written < 2)
        GTEST_SKIP() << "the loop stalled for longer than the pause that is waited out";
    EXPECT_EQ(writtenWhenAnnounced, QList<int>{2});
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 2));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(1, 2));

    // A batch that has gathered input for longer ends at the first pause: the write after it
    // is the next batch's.
    changed.clear();
    writtenWhenAnnounced.clear();
    t.clock().advance(100);
    written = 0;
    bool afterPause = false;
    QElapsedTimer busy;
    std::function<void()> step = [&] {
        ++written;
        model.setText(1 + written % 2, 1, QString::number(written));
        if (busy.elapsed() <= RefreshScheduler::YoungBatchMs) {
            QMetaObject::invokeMethod(&model, step, Qt::QueuedConnection);
            return;
        }
        QTimer::singleShot(1, Qt::PreciseTimer, &model, [&] {
            t.clock().advance(RefreshScheduler::MinimumGapMs); // not held back by the gap
            model.setText(1, 2, "after the pause");
            afterPause = true;
        });
    };
    busy.start();
    QMetaObject::invokeMethod(&model, step, Qt::QueuedConnection);
    ASSERT_TRUE(loopUntil([&] { return afterPause && !t->refresh().pending(); }));
    ASSERT_EQ(writtenWhenAnnounced.size(), 2);
    EXPECT_EQ(writtenWhenAnnounced[0], written);
}

TEST_F(ReportModelTest, WritesThatNeverPauseAreCutWhenTheBatchIsOld)
{
    for (int i = 1; i <= 10; ++i)
        model.add(QStringLiteral("C%1").arg(i));
    t->refresh().runBatch();
    t.clock().advance(100);
    // 20 ms a turn: the batch opened by the first write is too old after the fifth.
    TurnByTurnWrites writes{model, [&](int) { t.clock().advance(20); }, 10};
    QList<int> writtenWhenAnnounced;
    QObject::connect(&model, &ReportModel::dataChanged, [&] { writtenWhenAnnounced << writes.written; });
    QMetaObject::invokeMethod(&model, [&] { writes.next(); }, Qt::QueuedConnection);
    ASSERT_TRUE(loopUntil([&] { return writes.written == 10; }));
    t.clock().advance(16); // ends a batch held back by the gap
    ASSERT_TRUE(loopUntil([&] { return !t->refresh().pending(); }));
    ASSERT_GE(writtenWhenAnnounced.size(), 2);
    EXPECT_LT(writtenWhenAnnounced.front(), 10); // announced while the writes went on
    EXPECT_GE(writtenWhenAnnounced.front(), 5);
}

TEST_F(ReportModelTest, AModelDroppedDuringABatchIsSkipped)
{
    auto second = std::make_unique<ReportModel>(t->refresh());
    second->setHeaders({"A"});
    second->add("X");
    model.add("C1");
    model.setText(1, 0, "first");
    second->setText(1, 0, "written");
    // The first model's announcement makes a listener drop the second model.
    QObject::connect(&model, &ReportModel::dataChanged, [&] { second.reset(); });
    t->refresh().runBatch();
    EXPECT_FALSE(second);
}

TEST_F(ReportModelTest, AColumnTextAndACheckForEveryRow)
{
    for (const char *key : {"C1", "C2", "C3"})
        model.add(key, key);
    model.setText(2, 1, "kept?");
    model.setText(3, 1, "x");
    model.setChecked(1, true);
    t->refresh().runBatch();
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.setColumnText(1, "");
    model.setAllChecked(false);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(model.text(p, 1), "");
        EXPECT_FALSE(model.checked(p));
    }
    model.setColumnText(2, "1.5");
    model.setAllChecked(true);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(model.text(p, 2), "1.5");
        EXPECT_TRUE(model.checked(p));
    }
    EXPECT_THROW(model.setColumnText(3, ""), platform::Fault);
    EXPECT_EQ(changes.count(), 0);
    t->refresh().runBatch();
    EXPECT_EQ(changes.count(), 1);
}

// A client that faults while it announces is journalled; the clients after it still announce,
// and the next batch runs as usual.
TEST_F(ReportModelTest, AFaultInABatchIsJournalledAndTheBatchGoesOn)
{
    struct Faulty : marvane::RefreshClient
    {
        void flushChanges() override
        {
            throw platform::Fault(platform::FaultKind::Object, QStringLiteral("Object variable not set"));
        }
    } faulty;
    marvane::RefreshScheduler &batch = t->refresh();
    model.add("C1", "first");
    batch.runBatch();
    QSignalSpy changed(&model, &ReportModel::dataChanged);
    batch.request(&faulty);
    model.setText(1, 1, "after the fault");
    ASSERT_NO_THROW(batch.runBatch());
    EXPECT_FALSE(batch.announcing());
    EXPECT_EQ(changed.count(), 1);
    batch.runBatch(); // the journal's own row
    const marvane::ReportModel &journal = t->frmJournal().lvwJournal;
    ASSERT_EQ(journal.count(), 1);
    EXPECT_EQ(journal.text(1, 2), "Object variable not set");

    model.setText(1, 1, "next batch");
    batch.runBatch();
    EXPECT_EQ(changed.count(), 2);

    // The same fault in every batch keeps its one line, which counts it.
    for (int i = 0; i < 2; ++i) {
        batch.request(&faulty);
        batch.runBatch();
    }
    batch.runBatch();
    ASSERT_EQ(journal.count(), 1);
    EXPECT_EQ(journal.text(1, 2), "Object variable not set (3 times)");
}
