// The report list store under the load patterns of a login: rows taken out and added again in
// any order keep their positions exact, and books that load in pieces over one batch reach the
// views as one reset.

#include "terminal/shell/report_model.h"
#include "tests/support/terminal/test_terminal.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using marvane::ReportModel;

namespace {

// Each test gets its own TestTerminal and a two-column ReportModel that announces through that
// terminal's refresh scheduler.
class ReportModelLoads : public ::testing::Test
{
public:
    // Column 0 holds the text given to add(); column 1 stays empty unless a step writes it.
    ReportModelLoads() { model.setHeaders({"Ticket", "Account"}); }

    // Every row's key, position and text agree with the plain list of keys kept beside it.
    void expectMatches(const QStringList &expected, const char *step)
    {
        SCOPED_TRACE(step);
        ASSERT_EQ(model.count(), expected.size());
        for (int p = 1; p <= model.count(); ++p) {
            ASSERT_EQ(model.key(p), expected[p - 1]) << "at " << p;
            ASSERT_EQ(model.position(expected[p - 1]), p) << qPrintable(expected[p - 1]);
            ASSERT_EQ(model.text(p), QStringLiteral("text ") + expected[p - 1]);
        }
    }

    // Mirrors the add into the plain list: position 0 appends, and any other 1-based position p
    // goes to list index p-1. For example, position 1 puts the key at the front. Returns the
    // position the model reports.
    int add(QStringList &expected, const QString &key, int position = 0)
    {
        const int at = model.add(key, QStringLiteral("text ") + key, position);
        expected.insert(position == 0 ? expected.size() : position - 1, key);
        return at;
    }

    // Declared before the model so the scheduler the model is built on exists first and outlives
    // it when the fixture is destroyed.
    testsupport::TestTerminal t;
    ReportModel model{t->refresh()};
};

} // namespace

TEST_F(ReportModelLoads, PositionsStayExactThroughRemovalsAndInserts)
{
    // Steps that leave the later rows' numbers behind, each read back in full afterwards.
    struct Step
    {
        const char *name;
        // Changes the model and the plain list together, so expectMatches can compare them after
        // the step.
        std::function<void(ReportModelLoads &, QStringList &)> run;
    };
    QStringList expected;
    // Starts from K1..K12 in order.
    for (int i = 1; i <= 12; ++i)
        add(expected, QStringLiteral("K%1").arg(i));
    // Steps run in order and share one list, so each starts from the rows the step before left.
    const Step steps[] = {
        {"a book reloaded: each row to the end in turn",
         [](ReportModelLoads &f, QStringList &e) {
             // Each key is looked up by position, taken out and appended. After the loop the order
             // is K1, K2, K6..K12, K3, K4, K5.
             for (const char *key : {"K3", "K4", "K5"}) {
                 const int at = f.model.position(key);
                 f.model.remove(at);
                 e.removeAt(at - 1);
                 f.add(e, key);
             }
         }},
        {"the last rows looked up before the first",
         [](ReportModelLoads &f, QStringList &e) {
             // Position 2 is K2 here, so every later row moves up by one before K12 and then K6
             // are looked up.
             f.model.remove(2);
             e.removeAt(1);
             EXPECT_EQ(f.model.position("K12"), e.indexOf("K12") + 1);
             EXPECT_EQ(f.model.position("K6"), e.indexOf("K6") + 1);
         }},
        {"an insert at the top after a removal in the middle",
         [](ReportModelLoads &f, QStringList &e) {
             f.model.remove(f.model.position("K8"));
             e.removeAll("K8");
             // K0 goes to position 1, which shifts every row after the earlier removal down by
             // one.
             f.add(e, "K0", 1);
         }},
        {"the row counter and whole-list writes read every position",
         [](ReportModelLoads &f, QStringList &e) {
             f.model.remove(5);
             e.removeAt(4);
             // Counts rows whose column 1 reads "A". The whole-column write below makes every row
             // match, so the count must equal the row count before and after a removal.
             f.model.setRowCounter({1}, [](const ReportModel &m, int p) { return m.text(p, 1) == "A"; });
             f.model.setColumnText(1, "A");
             EXPECT_EQ(f.model.countedRows(), f.model.count());
             f.model.remove(f.model.position("K0"));
             e.removeAll("K0");
             EXPECT_EQ(f.model.countedRows(), f.model.count());
         }},
        {"a key given anew and a row renewed in place",
         [](ReportModelLoads &f, QStringList &e) {
             f.model.remove(1);
             e.removeAt(0);
             const int at = f.model.position("K10");
             // Replaces key and text at K10's position. The new text keeps the "text <key>" form
             // that expectMatches checks.
             ASSERT_TRUE(f.model.renew(at, "K20", "text K20"));
             e[at - 1] = "K20";
         }},
    };
    // Every step is checked in full under its own name, so a failure names the step.
    for (const Step &step : steps) {
        step.run(*this, expected);
        expectMatches(expected, step.name);
    }
}

TEST_F(ReportModelLoads, RandomRemovalsAndInsertsMatchAPlainList)
{
    // A fixed seed keeps the 400 rounds the same on every run.
    std::mt19937 random(20261215);
    QStringList expected;
    int next = 0;
    for (int round = 0; round < 400; ++round) {
        const int size = int(expected.size());
        // Pick 0 removes by key and pick 1 by position. Pick 2 inserts at a random position. Pick
        // 3, or any pick on an empty list, appends.
        const int pick = int(random() % 4);
        if (size > 0 && pick == 0) {
            // Looked up by key, as the panes do, before it goes.
            const QString key = expected[int(random() % size)];
            const int at = model.position(key);
            ASSERT_EQ(at, expected.indexOf(key) + 1);
            model.remove(at);
            expected.removeAt(at - 1);
        } else if (size > 0 && pick == 1) {
            const int at = 1 + int(random() % size);
            model.remove(at);
            expected.removeAt(at - 1);
        } else {
            // A position from 1 to size+1. For size 4, a position of 5 appends through an explicit
            // position, not through 0.
            const int at = size > 0 && pick == 2 ? 1 + int(random() % (size + 1)) : 0;
            // The counter only grows, so every key R1, R2, ... is new and add is never refused.
            add(expected, QStringLiteral("R%1").arg(++next), at);
        }
        // A full check on rounds 49, 99, ... 399: eight in all.
        if (round % 50 == 49)
            expectMatches(expected, "after a run of random steps");
        // One random key is also probed each round, between the full checks.
        const QString probe = expected.isEmpty() ? QString() : expected[int(random() % expected.size())];
        if (!probe.isEmpty()) {
            ASSERT_EQ(model.position(probe), expected.indexOf(probe) + 1);
        }
    }
    expectMatches(expected, "at the end");
}

TEST_F(ReportModelLoads, LoadsUntilTheBatchEndAreOneReset)
{
    model.add("K1", "text K1");
    // Flushes the first insert's announcement so the spies start with nothing pending.
    t->refresh().runBatch();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // A write before the load asks for the batch; the load covers it.
    model.setText(1, 1, "written");
    // Book 1 gives K1, B1. Book 2 gives K1, B1, B2 and then drops K1. Book 3 ends at B1, B2, B3.
    for (int book = 1; book <= 3; ++book) {
        // Asked again on each book within the same batch; the load stays open until that batch
        // ends.
        model.loadUntilBatchEnd();
        EXPECT_TRUE(model.loading());
        const QString key = QStringLiteral("B%1").arg(book);
        model.add(key, key);
        if (book == 2)
            model.remove(1);
    }
    // What the load wrote reads back at once; the views hear nothing yet.
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.key(1), "B1");
    EXPECT_EQ(resets.count(), 0);

    // One reset stands in for the inserts, the removal and the earlier cell write; no other
    // announcement follows.
    t->refresh().runBatch();
    EXPECT_FALSE(model.loading());
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    // The next batch's rows are announced one by one again.
    model.add("K2");
    EXPECT_EQ(inserted.count(), 1);
    t->refresh().runBatch();
    EXPECT_EQ(resets.count(), 1);
}

TEST_F(ReportModelLoads, ALoadUntilTheBatchEndOutlivesAScopedOne)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    {
        // The scoped load ends at the brace, but the batch-end load asked inside it keeps loading
        // on and holds the reset.
        const ReportModel::BulkLoad load(model);
        model.loadUntilBatchEnd();
        model.add("K1");
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(model.loading());
    t->refresh().runBatch();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_FALSE(model.loading());
}
