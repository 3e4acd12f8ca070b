// Figures in the report store: a number with its shape reads as the text its writers made
// before, reads back as the number that text shows, and sorts by value; row handles; rows by
// account.

#include "platform/numbers.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_sort_model.h"
#include "tests/support/terminal/test_terminal.h"
#include "trading/infrastructure/string_values.h"
#include "trading/model/symbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using marvane::NumberShape;
using marvane::ReportModel;

namespace {

class ReportFigures : public ::testing::Test
{
protected:
    ReportFigures()
    {
        model.setHeaders({"Key", "Figure", "Other"});
        model.add("A");
    }

    testsupport::TestTerminal t;
    ReportModel model{t->refresh()};
};

// The texts the writers made and the numbers their readers read back from them.
QString moneyText(double v) { return kestro::CStringValues().ToCurrencyVal(v, true); }
double moneyReadBack(const QString &text)
{
    return kestro::CStringValues().StringToNumber2(text, QStringLiteral("."), QStringLiteral(","));
}
QString priceText(qint16 pipLocation, double v)
{
    kestro::CSymbol symbol;
    symbol.setPipLocation(pipLocation);
    return symbol.FormatPriceFormula(v, pipLocation);
}

const double Values[] = {0.0,
                         -0.0,
                         1.0,
                         -1.0,
                         0.005,
                         -0.005,
                         0.015,
                         2.675,
                         -1234.565,
                         1234567.891,
                         -987654321.125,
                         123456789012.345,
                         12345678901234.567,
                         1e15,
                         9.99e20,
                         -4.2e-7,
                         0.1 + 0.2,
                         1.2345678901234567,
                         1.23455,
                         99.999999,
                         -0.00499999};

TEST_F(ReportFigures, EachShapeReadsAsItsFormerTextAndNumber)
{
    for (const double v : Values) {
        SCOPED_TRACE(v);
        model.setNumber(1, 1, v, NumberShape::money());
        EXPECT_EQ(model.text(1, 1), moneyText(v));
        EXPECT_EQ(model.data(model.index(0, 1)).toString(), moneyText(v));
        EXPECT_EQ(*model.number(1, 1), moneyReadBack(moneyText(v)));

        model.setNumber(1, 1, v, NumberShape::moneyPercent());
        EXPECT_EQ(model.text(1, 1), moneyText(v) + "%");
        EXPECT_EQ(*model.number(1, 1), moneyReadBack(moneyText(v)));

        model.setNumber(1, 1, v, NumberShape::plain());
        EXPECT_EQ(model.text(1, 1), platform::numberText(v));
        EXPECT_EQ(*model.number(1, 1), platform::leadingNumber(platform::numberText(v)));

        for (const qint16 pip : {qint16(0), qint16(2), qint16(3), qint16(5), qint16(-4), qint16(100)}) {
            if (std::fabs(v) > 1e14 && pip != 100)
                continue; // beyond what a price holds at that precision
            SCOPED_TRACE(pip);
            model.setNumber(1, 1, v, NumberShape::price(pip));
            EXPECT_EQ(model.text(1, 1), priceText(pip, v));
            EXPECT_EQ(*model.number(1, 1), platform::leadingNumber(priceText(pip, v)));
        }
    }
}

TEST_F(ReportFigures, RandomMoneyAndPlainFiguresMatchTheirTexts)
{
    std::mt19937_64 random(54);
    std::uniform_real_distribution<double> cents(-1e9, 1e9);
    for (int i = 0; i < 20000; ++i) {
        const double v = cents(random) / (i % 3 == 0 ? 1000.0 : 7.0);
        model.setNumber(1, 1, v, NumberShape::money());
        ASSERT_EQ(*model.number(1, 1), moneyReadBack(moneyText(v))) << v;
        model.setNumber(1, 2, v, NumberShape::plain());
        ASSERT_EQ(*model.number(1, 2), platform::leadingNumber(platform::numberText(v))) << v;
    }
}

// Figures on and near the cent grid (money and its sums), where reading back takes a quicker road:
// whole cents, half cents (ties that the binary value settles either way), whole numbers, and
// sums of cents that leave the grid by a rounding error.
TEST_F(ReportFigures, FiguresOnAndNearTheCentGridMatchTheirTexts)
{
    std::mt19937_64 random(5454);
    std::uniform_int_distribution<qint64> cents(-2'000'000'000'000LL, 2'000'000'000'000LL);
    std::uniform_int_distribution<int> digits(0, 12);
    for (int i = 0; i < 40000; ++i) {
        const qint64 n = cents(random) / qint64(std::pow(10, digits(random)));
        const double values[] = {double(n) / 100, double(n) / 200, double(n) / 1000, double(n),
                                 double(n) / 100 + double(n % 97) / 100, double(n) * 1e4};
        for (const double v : values) {
            model.setNumber(1, 1, v, NumberShape::money());
            ASSERT_EQ(*model.number(1, 1), moneyReadBack(moneyText(v))) << v;
            model.setNumber(1, 2, v, NumberShape::plain());
            ASSERT_EQ(*model.number(1, 2), platform::leadingNumber(platform::numberText(v))) << v;
        }
    }
}

TEST_F(ReportFigures, TextsAndFiguresReplaceEachOtherAndNonNumbersShowAsBefore)
{
    EXPECT_FALSE(model.number(1, 1)); // a cell not written yet
    model.setText(1, 1, "12.5");
    EXPECT_FALSE(model.number(1, 1)); // a text is no figure
    model.setNumber(1, 1, 12.5, NumberShape::money());
    EXPECT_EQ(model.text(1, 1), "12.50");
    model.setText(1, 1, "12.50"); // the same text, now as a text
    EXPECT_FALSE(model.number(1, 1));
    EXPECT_EQ(model.text(1, 1), "12.50");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    model.setNumber(1, 1, nan, NumberShape::price(5));
    EXPECT_EQ(model.text(1, 1), ""); // FormatPrice shows no text for it
    model.setNumber(1, 1, std::numeric_limits<double>::infinity(), NumberShape::money());
    EXPECT_EQ(model.text(1, 1), moneyText(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(*model.number(1, 1), 0);
}

TEST_F(ReportFigures, AFigureWriteIsAnnouncedOnlyWhenItChanges)
{
    model.setNumber(1, 1, 3.5, NumberShape::money());
    t->refresh().runBatch();
    int announced = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&announced] { ++announced; });
    model.setNumber(1, 1, 3.5, NumberShape::money());
    t->refresh().runBatch();
    EXPECT_EQ(announced, 0);
    model.setNumber(1, 1, 3.5, NumberShape::plain()); // another text: "3.5"
    t->refresh().runBatch();
    EXPECT_EQ(announced, 1);
}

TEST_F(ReportFigures, FiguresSortByValue)
{
    // As texts, "999.00" > "1,000.00" > "-5.00%"; by value it is the other way round.
    const double figures[] = {999, 1000, -5, 12.5, 1e6};
    model.remove(1);
    for (const double v : figures) {
        const int row = model.add(platform::numberText(v));
        model.setNumber(row, 1, v, NumberShape::moneyPercent());
    }
    marvane::ReportSortModel sorted;
    sorted.setReportModel(&model);
    sorted.sort(1, Qt::AscendingOrder);
    QStringList order;
    for (int r = 0; r < sorted.rowCount(); ++r)
        order << sorted.index(r, 1).data().toString();
    EXPECT_EQ(order, QStringList({"-5.00%", "12.50%", "999.00%", "1,000.00%", "1,000,000.00%"}));
}

TEST_F(ReportFigures, HandlesFollowTheirRowsThroughInsertsRemovalsRenewAndClear)
{
    model.clear();
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(model.setHandle(model.add(QStringLiteral("R%1").arg(i)), 100 + i));
    EXPECT_EQ(model.handlePosition(103), 3);
    EXPECT_FALSE(model.setHandle(1, 103)); // another row's handle
    EXPECT_EQ(model.handle(1), 101);

    model.add("Top", {}, 1); // every row below moves down
    EXPECT_EQ(model.handlePosition(101), 2);
    EXPECT_EQ(model.handlePosition(105), 6);
    EXPECT_FALSE(model.handle(1));
    model.remove(3); // R2
    EXPECT_EQ(model.handlePosition(102), 0);
    EXPECT_EQ(model.handlePosition(103), 3);
    EXPECT_EQ(model.handlePosition(105), 5);
    ASSERT_TRUE(model.setHandle(3, 203)); // a new handle replaces the row's old one
    EXPECT_EQ(model.handlePosition(103), 0);
    EXPECT_EQ(model.handlePosition(203), 3);

    ASSERT_TRUE(model.renew(4, "Renewed", "x")); // R4: a new row, without a handle
    EXPECT_EQ(model.handlePosition(104), 0);
    EXPECT_FALSE(model.handle(4));
    ASSERT_TRUE(model.setHandle(4, 104));
    EXPECT_TRUE(model.remove(QStringLiteral("R5")));
    EXPECT_EQ(model.handlePosition(105), 0);
    EXPECT_EQ(model.handlePosition(104), 4);

    // A moved row keeps its handle and key; the rows between the two places shift by one.
    model.add("Last"); // Top, R1, 203, 104, Last
    model.move(4, 1);
    EXPECT_EQ(model.handlePosition(104), 1);
    EXPECT_EQ(model.position("Renewed"), 1);
    EXPECT_EQ(model.position("Top"), 2);
    EXPECT_EQ(model.handlePosition(203), 4);
    EXPECT_EQ(model.text(1), "x");
    model.move(1, 5);
    EXPECT_EQ(model.handlePosition(104), 5);
    EXPECT_EQ(model.position("Last"), 4);
    EXPECT_THROW(model.move(1, 6), platform::Fault);

    model.clear();
    EXPECT_EQ(model.handlePosition(104), 0);
    EXPECT_EQ(model.handlePosition(203), 0);
    EXPECT_TRUE(model.setHandle(model.add("New"), 104));
    EXPECT_EQ(model.handlePosition(104), 1);
}

// The rows by account, after each random change of a list under a view sorted by the account
// column, are the rows a walk over every row finds: adds anywhere, removals, moves, account cells
// written as figures, as texts and as fractions, renewals, re-keys, bulk loads, clears and a
// header change that drops the account column.
TEST_F(ReportFigures, AccountRowsMatchAWalkThroughRandomChanges)
{
    model.clear();
    model.setAccountColumn(1);
    marvane::ReportSortModel sorted;
    sorted.setReportModel(&model);
    std::mt19937 random(54);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const auto walk = [this](qint64 account) {
        QList<int> rows;
        for (int row = 1; row <= model.count(); ++row) {
            if (model.number(row, 1) == double(account))
                rows << row;
        }
        return rows;
    };
    int next = 0;
    const auto addRow = [&] {
        const int row = model.add(QStringLiteral("K%1").arg(++next), {}, 1 + pick(model.count() + 1));
        model.setNumber(row, 1, 1 + pick(6), NumberShape::plain());
    };
    for (int step = 0; step < 3000; ++step) {
        const int count = model.count();
        const int row = count ? 1 + pick(count) : 0;
        switch (row ? pick(14) : 0) {
        case 0: case 1: case 2: addRow(); break;
        case 3: case 4: model.remove(row); break;
        case 5: model.setNumber(row, 1, 1 + pick(6), NumberShape::plain()); break;
        case 6: model.setNumber(row, 1, pick(2) ? 2.5 : 3.004, NumberShape::money()); break; // 2.50, 3.00
        case 7: model.setText(row, 1, pick(2) ? QString() : QStringLiteral("4")); break;
        case 8: model.renew(row, QStringLiteral("K%1").arg(++next), {}); break;
        case 9: model.setKey(row, QStringLiteral("K%1").arg(++next)); break;
        case 11: model.move(row, 1 + pick(count)); break;
        case 12: // a removal and a move with no look-up between them
            model.remove(row);
            if (model.count())
                model.move(1 + pick(model.count()), 1 + pick(model.count()));
            break;
        case 10: {
            const ReportModel::BulkLoad load(model);
            for (int i = 0; i < 20; ++i)
                addRow();
            for (int i = 0; i < 10 && model.count(); ++i)
                model.remove(1 + pick(model.count()));
            break;
        }
        default:
            if (pick(10) == 0) {
                model.clear();
            } else if (pick(10) == 0) {
                model.setHeaders({"Key"}); // the account column goes with every row's cell
                model.setHeaders({"Key", "Figure", "Other"});
            } else {
                sorted.sort(1, pick(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
            }
        }
        if (step % 7 == 0)
            t->refresh().runBatch();
        for (qint64 account = 0; account <= 7; ++account)
            ASSERT_EQ(model.accountRows(account), walk(account)) << "step " << step << ", account " << account;
        // A key finds its row's place after moves as well.
        const int probe = model.count() ? 1 + pick(model.count()) : 0;
        if (probe) {
            ASSERT_EQ(model.position(model.key(probe)), probe) << "step " << step;
        }
    }
}

} // namespace

namespace {

TEST_F(ReportFigures, KeysOfALetterAndANumberGiveTheirHandle)
{
    model.clear();
    model.setKeyHandles('T');
    const int a = model.add("T1042");
    const int minus = model.add("T-7");
    for (const char *other : {"T", "T01", "T-0", "T+5", "T12x", "X12", "T99999999999999999999"})
        EXPECT_FALSE(model.handle(model.add(other))) << other;
    EXPECT_EQ(model.handlePosition(1042), a);
    EXPECT_EQ(model.handlePosition(-7), minus);
    ASSERT_TRUE(model.setKey(a, "T2000"));
    EXPECT_EQ(model.handlePosition(1042), 0);
    EXPECT_EQ(model.handlePosition(2000), a);
    ASSERT_TRUE(model.renew(minus, "Tx", ""));
    EXPECT_EQ(model.handlePosition(-7), 0);
}

} // namespace
