/*
 * Builds a broker data file as text for scale runs, and reads the sizes for it from words.
 * fromWords fills the four counts from name=value words; generateBrokerData then writes the
 * variables, the symbols and the office client, and for each user a login, a client, its trading
 * parameters, one account with its positions, and its entry orders. One generator with a fixed
 * seed makes every random choice in a fixed order, so equal options give equal text, and adding or
 * moving a draw changes every later value. Position tickets and order ids count from 1 across all
 * accounts.
 */
#include "tests/support/broker/broker_generate.h"

#include "platform/numbers.h"

#include <QTextStream>

#include <random>

namespace testsupport {

namespace {

constexpr quint32 Seed = 20261214;
constexpr int OfficeId = 1;
// Ids are offset by the user's number: user 1 gets client 1001 and account 100001.
constexpr int FirstClientId = 1000;
constexpr int FirstAccountId = 100000;
// The margin requirement of one lot of every traded symbol, negative as the server sends it.
constexpr int LotMargin = -1000;

// Rounds before writing, so 1.234567 at 4 decimals is written as 1.2346.
QString price(double value, int decimals)
{
    return platform::numberText(platform::roundHalfAwayFromZero(value, decimals));
}

} // namespace

std::optional<BrokerGenerateOptions> BrokerGenerateOptions::fromWords(const QStringList &words, QString &error)
{
    BrokerGenerateOptions options;
    for (const QString &word : words) {
        const QString name = word.section(u'=', 0, 0);
        bool ok = false;
        // A word with no '=' gives an empty value, which fails to parse and is reported as bad.
        const int value = word.section(u'=', 1).toInt(&ok);
        int *field = name == QLatin1String("users")       ? &options.users
                     : name == QLatin1String("symbols")   ? &options.symbols
                     : name == QLatin1String("positions") ? &options.positions
                     : name == QLatin1String("orders")    ? &options.orders
                                                          : nullptr;
        // Symbols must be at least 1 because symbol 1 is always written and positions and orders
        // fall back to it.
        if (!field || !ok || value < 0 || value > 1000000 || (field == &options.symbols && value < 1)) {
            error =
                QStringLiteral("\"%1\": give users=<n> symbols=<n> (at least 1) positions=<n> orders=<n>").arg(word);
            return std::nullopt;
        }
        *field = value;
    }
    return options;
}

QString generateBrokerData(const BrokerGenerateOptions &o)
{
    std::mt19937 random(Seed);
    // Modulo of the raw draw; callers never pass 0, since the symbol draw is taken only when there
    // are at least two symbols.
    const auto below = [&random](quint32 n) { return random() % n; };

    QString text;
    QTextStream out(&text);
    out << "# Generated: users=" << o.users << " symbols=" << o.symbols << " positions=" << o.positions
        << " orders=" << o.orders << "\n";
    out << "variables versions=10,5,2 price_step=3 handshake=20000\n";

    // Symbol 1 is the account currency, the dollar. A symbol priced in ten-thousandths is quoted
    // in dollars and converts its profit through symbol 1; one priced in hundredths is based on
    // the dollar (as USDJPY): its profit, in the other currency, converts through its own price,
    // inverted.
    out << "symbol id=1 name=USD pips=-2 ref=1 ask=1 bid=1 high=1 low=1 factor=1\n";
    // Indexed by symbol id less one, so index 0 holds symbol 1.
    QList<double> bids{1};
    QList<int> decimals{2};
    for (int id = 2; id <= o.symbols; ++id) {
        // About half the symbols are priced in ten-thousandths with a bid from 0.5 up to 1.99999,
        // the rest in hundredths from 10 up to 199.99; the ask is three pips above the bid.
        const bool small = below(2) == 0;
        const int places = small ? 4 : 2;
        const double bid = small ? 0.5 + double(below(150000)) / 100000 : 10 + double(below(19000)) / 100;
        const double pip = small ? 0.0001 : 0.01;
        const QString reference = small ? QStringLiteral("ref=1") : QStringLiteral("ref=%1 ref_price_case=0").arg(id);
        bids << bid;
        decimals << places;
        out << "symbol id=" << id << " name=SYM" << QString::number(id).rightJustified(3, u'0')
            << " pips=" << (small ? -4 : -2) << ' ' << reference << " bid=" << price(bid, places)
            << " ask=" << price(bid + 3 * pip, places) << " high=" << price(bid * 1.01, places)
            << " low=" << price(bid * 0.99, places) << " margin=" << LotMargin << "\n";
    }

    out << "client id=" << OfficeId << " type=2 first=Office\n";
    int ticket = 1;
    int orderId = 1;
    for (int u = 1; u <= o.users; ++u) {
        const int client = FirstClientId + u;
        const int account = FirstAccountId + u;
        const QString number = QString::number(u).rightJustified(4, u'0');
        out << "user name=user" << number << " password=pass" << number << " id=" << client << " privs=1,2,3\n";
        out << "client id=" << client << " parent=" << OfficeId << " first=User last=" << number << " user=user"
            << number << "\n";
        out << "param client=" << client << " symbol=* spread=2 max_lots=100 min_lots=0.01\n";
        // Deposits run from 10000 to 100000 in steps of 10000.
        const int deposit = 10000 * (1 + int(below(10)));
        // The account's margin requirement is its positions' (negative, as the server sends it).
        QString positions;
        QTextStream held(&positions);
        double margin = 0;
        for (int p = 0; p < o.positions; ++p) {
            // Draws a symbol from 2 up to the last, or uses symbol 1 when it is the only one.
            const int symbol = o.symbols > 1 ? 2 + int(below(quint32(o.symbols - 1))) : 1;
            // Opens within about one percent of the bid: a draw of 0 gives 0.99, one of 199 gives
            // 1.0099.
            const double drift = 1 + (double(below(200)) - 100) / 10000;
            const int side = below(2) == 0 ? 1 : -1;
            // Lots run from 0.1 to 2.0 in tenths; 0.5 lots add -500 to the margin below.
            const double lots = (1 + below(20)) / 10.0;
            if (symbol != 1)
                margin += lots * LotMargin;
            held << "position ticket=" << ticket++ << " account=" << account << " symbol=" << symbol
                 << " side=" << side << " lots=" << lots
                 << " price=" << price(bids[symbol - 1] * drift, decimals[symbol - 1])
                 << " time=\"01/12/2026 10:" << QString::number(below(60)).rightJustified(2, u'0') << ":00\"\n";
        }
        // The positions text must be complete before it is appended after the account line.
        held.flush();
        out << "account id=" << account << " client=" << client << " deposit=" << deposit << " net_profit=0"
            << " margin_req=" << platform::numberText(margin) << "\n"
            << positions;
        for (int n = 0; n < o.orders; ++n) {
            const int symbol = o.symbols > 1 ? 2 + int(below(quint32(o.symbols - 1))) : 1;
            const bool buy = below(2) == 0;
            // A buy waits 2% below the bid and a sell 2% above it.
            const double away = buy ? 0.98 : 1.02;
            out << "order id=" << orderId++ << " account=" << account << " symbol=" << symbol
                << " kind=LO side=" << (buy ? 1 : -1)
                << " lots=1 price=" << price(bids[symbol - 1] * away, decimals[symbol - 1]) << "\n";
        }
    }
    out.flush();
    return text;
}

} // namespace testsupport
