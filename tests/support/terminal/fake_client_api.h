#pragma once
// A scripted client-API object for the terminal's tests: every member answers from the
// script below and writes one line into a call log that outlives the object, so a test can
// read what a session did even after the session (and with it this object) has ended.
// A test raises any event through raise(), which calls the listener directly.
//
// Symbols, positions and orders are real views over trading-model objects that this object
// builds and holds. Like the real API object, it drops them when it ends: a symbol view kept
// past that reads as not set. The report of a lost connection drops the positions and orders. Disconnect, like the real one, reports the lost connection on
// the next turn of the event loop, after the call has returned (and not at all once this object
// has ended).

#include "terminal/sessions/client_api.h"
#include "terminal/sessions/client_api_listener.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kestro {
class CClientParam;
class CSymbol;
class COpenPosition;
class COrder;
}

namespace testsupport {

struct ApiCall
{
    QString member;
    QVariantList arguments;
};

// Calls of every fake made by one factory, in the order they happened; `api` is the fake's
// number (1 for the first made).
struct ApiCallLog
{
    struct Entry
    {
        int api = 0;
        ApiCall call;
    };
    std::vector<Entry> entries;
    // Whether a listener was still set when Disconnect was called, per call.
    std::vector<bool> listenedAtDisconnect;

    QStringList members(int api = 0) const; // all fakes when api is 0
    int count(const QString &member, int api = 0) const;
};

class FakeClientApi final : public marvane::ClientApi
{
public:
    explicit FakeClientApi(std::shared_ptr<ApiCallLog> log = std::make_shared<ApiCallLog>(), int number = 1);
    ~FakeClientApi() override;

    // --- the script
    bool logedOn = false;
    // The account the object acts for: set by a SelectAccount answered with success, 0 from the
    // report of a lost connection on (as the real object's, whose load then selects the user's
    // first account). A test sets it to play a load or a re-login of the real object.
    qint32 selectedAccount = 0;
    double gmtOffset = 0;
    double serverGmtOffset = 0;
    // Answer of every request and of SelectAccount, unless `answers` names the member.
    CallingResultsEnum answer = orbiton::SuccessResult;
    QHash<QString, CallingResultsEnum> answers;
    // Per symbol id; -1 when missing.
    QHash<qint32, double> limitOffsets;
    QHash<qint32, double> stopOffsets;
    struct Summary
    {
        double balance = 0, fltPL = 0, credit = 0, equity = 0, marginReq = 0, marginLevel = 0, effMargin = 0;
    };
    std::map<qint32, Summary> summaries; // per account; others answer InvalidAccountResult
    // Login raises WaitingMode and ConnectionState(true) like a session; Disconnect of a logged-on
    // object raises WaitingMode(NormalMode) and reports ConnectionState(false) on the next loop turn.
    bool raiseStateEvents = true;
    // Runs at the end of every Disconnect, after what it raises itself: a test's events or
    // calls from inside the call.
    std::function<void(FakeClientApi &)> whileDisconnecting;

    // Builds a symbol with `decimals` digits after the point and lists it.
    orbiton::COSymbol addSymbol(qint32 id, const QString &name, double bid, double ask, int decimals = 4);
    orbiton::COOpenPosition addPosition(qint32 ticket, OperationTypeEnum side, double lots, double price,
                                        qint32 symbolId);
    orbiton::COOrder addOrder(qint32 orderId, kestro::OrdersTypeEnum type, OperationTypeEnum side, double lots,
                              double price, qint32 symbolId);
    ApiCallLog &log() { return *m_log; }

    // The listener, to raise an event on: `api.raise().AllDataAreLoaded()`. While none is set,
    // an idle one that ignores what it is told.
    marvane::ClientApiListener &raise() { return listener() ? *listener() : m_idle; }
    bool listened() const { return listener() != nullptr; }

    // --- the seam
    void SetLoginInfo(const QString &Username, const QString &Password, const QString &ServerIP,
                      qint32 ServerPort) override;
    void Login() override;
    void Disconnect() override;
    bool LogedOn() const override;
    CallingResultsEnum SelectAccount(qint32 AccountID) override;
    qint32 SelectedAccountID() const override;
    CallingResultsEnum AccountSummaries(qint32 AccountID, double &Balance, double &FltPL, double &Credit,
                                        double &Equity, double &marginReq, double &MarginLevel,
                                        double &EffMargin) override;
    qint32 SymbolsCount() const override;
    std::optional<COSymbol> SymbolByIndex(qint32 Index) const override;
    std::optional<COSymbol> SymbolByID(qint32 ID) const override;
    std::optional<COSymbol> SymbolByName(const QString &Name) const override;
    qint32 OpenPositionsCount() const override;
    std::optional<COOpenPosition> OpenPositionByIndex(qint32 Index) const override;
    std::optional<COOpenPosition> OpenPositionByTicket(qint32 Ticket) const override;
    qint32 OrdersCount() const override;
    std::optional<COOrder> OrderByIndex(qint32 Index) const override;
    std::optional<COOrder> OrderByID(qint32 OrderID) const override;
    double GMTOffset() const override;
    double ServerGMTOffset() const override;
    double LimitOffset(qint32 SymbolID) const override;
    double StopOffset(qint32 SymbolID) const override;
    CallingResultsEnum NewMarketOrder(OperationTypeEnum BuySell, qint32 SymbolID, double Lots,
                                      const QString &TransTag, const QString &Note) override;
    CallingResultsEnum NewLimitOrder(OperationTypeEnum OrderType, qint32 SymbolID, double Lots, double AtPrice,
                                     const QVariant &SL, const QVariant &TP, const QString &TransTag,
                                     const QString &Note) override;
    CallingResultsEnum UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice, const QVariant &SL,
                                        const QVariant &TP, const QString &TransTag, const QString &Note) override;
    CallingResultsEnum DeleteLimitOrder(const QString &OrderIDs, const QString &TransTag) override;
    CallingResultsEnum NewSLTPOrder(qint32 Ticket, double Lots, const QVariant &SL, const QVariant &TP,
                                    const QString &TransTag) override;
    CallingResultsEnum UpdateSLTPOrder(qint32 OrderID, double Lots, const QVariant &SL, const QVariant &TP,
                                       const QString &TransTag) override;
    CallingResultsEnum DeleteSLTPOrder(const QString &OrderIDs, const QString &TransTag) override;
    CallingResultsEnum CloseMarketOrder(const QString &Tickets, const QString &Lots, const QString &TransTag) override;
    CallingResultsEnum AcceptOrder(qint32 OrderID) override;
    CallingResultsEnum RejectOrder(qint32 OrderID) override;

private:
    void record(const QString &member, QVariantList arguments = {}) const;
    // What the real object does with its data when the connection is lost or it ends: every
    // view handed out dies, and the lists are empty.
    void dropData();
    CallingResultsEnum request(const QString &member, QVariantList arguments);
    // A client parameter of the listed symbol with that id; none when it is not listed.
    std::shared_ptr<kestro::CClientParam> paramOf(qint32 symbolId) const;

    std::shared_ptr<ApiCallLog> m_log;
    int m_number;
    std::vector<orbiton::COSymbol> m_symbols;
    std::vector<orbiton::COOpenPosition> m_positions;
    std::vector<orbiton::COOrder> m_orders;
    // The model objects behind the views, so a test can change them.
    std::vector<std::shared_ptr<kestro::CSymbol>> m_modelSymbols;
    // Every parameter behind a view handed out: dropped with this object.
    mutable std::vector<std::shared_ptr<kestro::CClientParam>> m_params;
    // Since the lost connection's report: no account is selected, the counts read -1.
    bool m_accountDropped = false;
    // The context of the posted disconnect report: it goes with this object.
    std::unique_ptr<QObject> m_reports;
    marvane::IdleClientApiListener m_idle;
};

// Makes FakeClientApi objects for a terminal and keeps their shared call log. The fakes
// themselves belong to the sessions; `latest()` is the last one made while it lives.
class FakeClientApiFactory
{
public:
    marvane::ClientApiFactory factory();
    ApiCallLog &log() { return *m_log; }
    int made() const { return m_made; }
    // Called on every new fake before it is handed out, so a test can script it.
    std::function<void(FakeClientApi &)> prepare;

private:
    std::shared_ptr<ApiCallLog> m_log = std::make_shared<ApiCallLog>();
    int m_made = 0;
};

} // namespace testsupport
