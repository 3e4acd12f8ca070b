// The floating profit or loss a price change reports, where the positions remember their
// figures between changes, is the full sum over every position to the last bit: checked over
// random sequences of price changes, quiet quote changes, opens, closes, edits and parameter
// changes.

#include "engine_fixture.h"

#include <bit>
#include <random>

namespace kestro::test {
namespace {

class FloatingFigures : public EngineFixture
{
protected:
    enum : qint32 { EURGBP = 5 }; // priced through GBPUSD
    static constexpr qint32 kClients[] = {3, 4};
    static constexpr qint32 kAccountsPerClient = 3;

    FloatingFigures()
    {
        addSymbol(EURGBP, GBPUSD, 0.8500, 0.8502);
        for (const qint32 client : kClients) {
            addClient(client, params(0.5));
            for (qint32 a = 0; a < kAccountsPerClient; ++a)
                addAccount(client, account(client, a));
        }
    }

    static qint32 account(qint32 client, qint32 n) { return client * 10 + n; }

    static QString params(double commission)
    {
        return paramList({{USD, QStringLiteral("2"), commission},
                          {EURUSD, QStringLiteral("2"), commission},
                          {GBPUSD, QStringLiteral("3"), commission},
                          {AUDUSD, QStringLiteral("2"), commission},
                          {EURGBP, QStringLiteral("1"), commission}});
    }

    static double fullSum(const CAccount &account)
    {
        return account.OpenPositions()->TotalFloatingProfitLoss(account.Client()->CommCalcType());
    }

    // Every account the last step reported carries the full sum, and stores it.
    void expectReportedAreFullSums(int step)
    {
        for (const Figures &f : updates) {
            const auto account = engine.Account(f.clientId, f.accountId);
            ASSERT_TRUE(account);
            const double full = fullSum(*account);
            ASSERT_EQ(std::bit_cast<quint64>(f.floating), std::bit_cast<quint64>(full))
                << "step " << step << " account " << f.accountId << ": " << f.floating << " vs " << full;
            ASSERT_EQ(std::bit_cast<quint64>(account->SummeryInfo()->FloatingProfitLoss()),
                      std::bit_cast<quint64>(full));
        }
        updates.clear();
    }

    void runRandom(unsigned seed, int steps)
    {
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        const auto around = [&](double base) {
            // Five decimals, so that each figure has cents and the sums have rounding to lose.
            return std::round(base * std::uniform_real_distribution<double>(0.97, 1.03)(random) * 1e5) / 1e5;
        };
        const double bases[] = {1, 1, 1.1, 1.3, 0.65, 0.85};
        const qint32 priced[] = {USD, EURUSD, GBPUSD, AUDUSD, EURGBP};
        std::vector<std::pair<qint32, qint32>> open; // (account, ticket)
        qint32 nextTicket = 1000;
        for (int step = 0; step < steps; ++step) {
            const qint32 client = kClients[pick(2)];
            const qint32 acc = account(client, pick(kAccountsPerClient));
            const qint32 symbol = priced[pick(5)];
            const int op = pick(100);
            if (op < 40) {
                const double bid = around(bases[symbol]);
                tick(symbol, bid, bid + 0.0002);
            } else if (op < 45) {
                // Quoted without a road run for it: the next change of another symbol still
                // sums the new quote where a position reads it.
                const double bid = around(bases[symbol]);
                setPrice(symbol, bid, bid + 0.0002);
            } else if (op < 62) {
                const double lots = 0.1 * (1 + pick(50));
                engine.AddNewOpenPosition(client, acc, nextTicket, symbol == USD ? EURGBP : symbol, lots,
                                          around(bases[symbol == USD ? EURGBP : symbol]),
                                          pick(2) ? BuyType : SellType, 0.01 * pick(300), QString(), QString(),
                                          pick(2) == 0);
                open.emplace_back(acc, nextTicket++);
            } else if (!open.empty() && op < 72) {
                const size_t i = size_t(pick(int(open.size())));
                const auto [heldBy, ticket] = open[i];
                const qint32 owner = heldBy / 10;
                if (op < 67) {
                    engine.DeleteOpenPosition(owner, heldBy, ticket);
                    open.erase(open.begin() + qsizetype(i));
                } else {
                    // A part closed: the lots change and nothing is reported.
                    engine.ClosePosition(owner, heldBy, ticket, 0.1);
                }
            } else if (!open.empty() && op < 77) {
                const size_t i = size_t(pick(int(open.size())));
                const auto [heldBy, ticket] = open[i];
                if (!engine.Account(heldBy / 10, heldBy)->OpenPositions()->Item(QString::number(ticket))) {
                    open.erase(open.begin() + qsizetype(i)); // closed in full meanwhile
                    continue;
                }
                engine.UpdateOpenPosition(heldBy / 10, heldBy, ticket, 0.1 * (1 + pick(30)), around(1),
                                          pick(2) ? BuyType : SellType, 0, 0.01 * pick(500), QString(), QString());
            } else if (op < 84) {
                engine.ClientParametersChanged(client, params(0.1 * pick(10)), 1);
            } else if (op < 90) {
                engine.GeneralClientParametersChanged(client, QStringLiteral("0"), QStringLiteral("117"),
                                                      pick(2) ? QStringLiteral("1") : QStringLiteral("2"));
            } else if (op < 94) {
                symbols->Item(QString::number(symbol))->setSpread(QString::number(pick(5)));
            } else {
                engine.RefreshListView();
            }
            expectReportedAreFullSums(step);
            if (HasFatalFailure())
                return;
        }
    }
};

TEST_F(FloatingFigures, PriceChangesReportTheFullSumBitForBit)
{
    for (const unsigned seed : {1u, 2u, 3u})
        runRandom(seed, 3000);
}

} // namespace
} // namespace kestro::test
