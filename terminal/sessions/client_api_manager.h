#pragma once
// One account session: the client-API object of one client account, and the handlers that
// write what its events report into the terminal's windows. The session collection holds it
// shared; every other holder keeps a weak reference.
//
// The session is its API object's listener for exactly its own life: its end clears the
// listener first and then disconnects its API object once, so nothing is handled while the
// session is torn down.

#include "terminal/sessions/client_api.h"
#include "terminal/sessions/client_api_listener.h"
#include "terminal/sessions/request_refusals.h"
#include "trading/infrastructure/string_values.h"

#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace marvane {

class Terminal;
class frmPriceChanged;

class CClientAPIManager final : private ClientApiListener
{
public:
    // `api` comes from the terminal's factory; none raises an InvalidArgument fault (the
    // collection asks the factory first and refuses the session itself).
    CClientAPIManager(Terminal &terminal, std::unique_ptr<ClientApi> api);
    ~CClientAPIManager();
    CClientAPIManager(const CClientAPIManager &) = delete;
    CClientAPIManager &operator=(const CClientAPIManager &) = delete;

    // --- public fields
    kestro::CStringValues m_oStringValues;
    qint32 m_lAccount = 0;
    // This account's share in the all-accounts totals.
    double preBalance = 0;
    double preFltPL = 0;
    double preCredit = 0;
    double preEquity = 0;
    double preMarginReq = 0;
    double preMarginLevel = 0;
    double preEffMargin = 0;
    QString pass;
    QString m_sSettingsFile;

    // The session's API object; CLAPICLASS is the same object under the name of its events'
    // receiver.
    ClientApi &ClientAPIF() { return *m_api; }
    ClientApi &CLAPICLASS() { return *m_api; }

    qint16 key() const { return m_key; }
    void setKey(qint16 value) { m_key = value; }

    // The accounts-list row "C" & key; 0 when there is none.
    int ClientListItem() const;
    // The seven outputs are left as passed unless the API answers with success.
    void Summary(qint32 vID, double &Balances, double &FltPLs, double &Credits, double &Equitys, double &MarginReqs,
                 double &MarginLevels, double &EffMargins);
    QString SummaryDesc(double Balance, double Equity, double EffMargin) const;
    // The id of the session's symbol with exactly that name; 0 when there is none.
    qint32 GetIDByName(const QString &symbolName) const;
    // The login completed (the account selected and in the order panes) on the connection that
    // is up; false from the loss of that connection on.
    bool dataLoaded() const { return m_dataLoaded; }
    // Logged on with its load answered: requests for the account may go through the session.
    bool trades() const { return m_dataLoaded && m_api->LogedOn(); }
    // Whether a request made for `account` may go out through this session: it trades, and the
    // account its API acts for at this moment, which every request it sends names, is that
    // account. While a login loads (also one the API starts by itself), the API acts for the
    // user's first account, whatever account the session is for.
    bool sendsFor(qint32 account) const { return trades() && m_api->SelectedAccountID() == account; }
    // A request that went out through this session, waiting for its answer; an answer of that
    // kind takes the oldest off. Those still waiting when the connection is lost are told as
    // not confirmed.
    void requestSent(RequestRefusals::Request request, std::optional<qint32> number);
    void requestAnswered(RequestRefusals::Request request);
    void DisInvalidAcc(const QString &key);
    QString ResultDescription(orbiton::NewOrderResultEnum Result) const;
    QString BuySellDesc(kestro::OperationTypeEnum BuySell) const;
    void RemoveData(const QString &key);
    // The terminal's symbol list stops holding this session's views, whose symbols go with its
    // API object's data: each is taken from another logged-on session that lists the symbol,
    // or dropped. Runs when the session's data is dropped (disconnect) and before it ends.
    void ReleaseSymbols();
    // The all-accounts totals lose this session's share and its share becomes 0; the totals
    // line is summed anew at the end of the batch.
    void takeShareOut();
    // The share becomes 0, the totals are left as they are (they were emptied).
    void dropShare();
    void LoadMWPprices();

    // The session's own requote dialog, created when first needed.
    frmPriceChanged &PriceChanged();
    bool hasPriceChanged() const { return m_oPriceChanged != nullptr; }

private:
    friend class SessionProbe;

    // --- helpers of the symbol, price, position, order-result and requote handlers
    static constexpr int StatusColumn = 2; // of the accounts list
    void journal(const QString &text);
    void journal(const QString &text, qint32 account);
    // The server refused a request of the account in these words: the message of what is being
    // handled tells it (and the journal, unless the caller wrote its own line).
    void refused(RequestRefusals::Request request, std::optional<qint32> number, const QString &words,
                 bool journalled = false);
    // The pending row of the order, rebuilt from the API's order of that id.
    void rebuildPendingRow(qint32 OrderID);

    // --- login handshake, login completion and the account's figures
    // The session as the collection holds it; none once it has been removed. A handler that
    // calls out keeps it, so that what runs after the call finds the session alive.
    std::shared_ptr<CClientAPIManager> self() const;
    // Ends a kept session later, from the event loop, when the call out removed it: the API
    // object may still be raising the event that is being handled.
    static void releaseKept(std::shared_ptr<CClientAPIManager> kept);
    QString rowKey() const;
    // The refused account's path; false when the completion ends with it (the session removed on
    // the way, or no reference session).
    bool invalidAccount(int row);
    // The account can trade: in the order panes, its login completed (dataLoaded).
    void addToOrderPanes();
    void appendConnectedLine(int row);
    void readSettings();
    // AllDataAreLoaded's steps; a fault leaves it for the API object, which drops the connection.
    void completeLoad();
    // The session loaded: the Notes lose the reason of its last drop.
    void clearDropReason();

    // --- handlers of the API object's events (client_api_listener.h)
    void ServerTime(const QString &STime) override;
    void SessionDisconnected() override;
    void InvalidUsernamePassword() override;
    void ConnectionState(bool IsConnected) override;
    void WaitingMode(orbiton::WaitingModeEnum Mode) override;
    void SymbolPricesChanged(const COSymbol &Symbol) override;
    void SymbolHighLowChanged(const COSymbol &Symbol) override;
    void SymbolsLoaded() override;
    void OpenPositionsLoaded() override;
    void PendingOrdersLoaded() override;
    void AllDataAreLoaded() override;
    void SummariesChanged(double Balance, double FltPL, double Credit, double Equity, double marginReq,
                          double MarginLevel, double EffMargin) override;
    void PosFloatingPLChanged(const COOpenPosition &pos) override;
    void DeleteOpenPosition(const COOpenPosition &pos) override;
    void UpdateOpenPosition(const COOpenPosition &pos) override;
    void NewOpenPosition(const COOpenPosition &pos) override;
    void NewOrderResult(NewOrderResultEnum Result, double AtPrice, qint16 PosOrOrder, qint32 OrderID,
                        OperationTypeEnum BuySell, double Lots, const COSymbol &Symbol, const QString &ServerTime,
                        const QString &TransTag) override;
    void NewLimitOrderResult(NewOrderResultEnum Result, qint32 OrderID, const QString &ServerTime,
                             const QString &TransTag) override;
    void UpdateLimitOrderResult(NewOrderResultEnum Result, qint32 OrderID, const QString &ServerTime,
                                const QString &TransTag) override;
    void DeleteLimitOrderResult(NewOrderResultEnum Result, const QString &OrderIDs, const QString &TransTag) override;
    void NewSLTPOrderResult(NewOrderResultEnum Result, qint32 OrderID, const QString &ServerTime,
                            const QString &TransTag) override;
    void UpdateSLTPOrderResult(NewOrderResultEnum Result, qint32 OrderID, const QString &ServerTime,
                               const QString &TransTag) override;
    void DeleteSLTPOrderResult(NewOrderResultEnum Result, const QString &OrderIDs, const QString &TransTag) override;
    void MarketOrderAccepted(qint32 AccountID, qint32 OrderID, qint32 Ticket, OperationTypeEnum BuySell, double Lots,
                             const COSymbol &Symbol, double Price, NewOrLiquidateEnum NewOrLiq,
                             double RequestedPrice) override;
    void MarketOrderRejected(qint32 OrderID, OperationTypeEnum BuySell, double Lots, const COSymbol &Symbol,
                             double Price, NewOrLiquidateEnum NewOrLiq, const QString &Comment) override;
    void OrderTimer(qint32 OrderID, qint32 AccountID, OperationTypeEnum BuySell, double Lots, const COSymbol &Symbol,
                    double OldPrice, double NewPrice, qint32 OpenTicket, qint16 CurrentTimer, qint16 AllTimer) override;
    void CloseOrderResult(NewOrderResultEnum Result, double AtPrice, qint16 PosOrOrder, qint32 OrderID,
                          OperationTypeEnum BuySell, double Lots, const COSymbol &Symbol, const QString &ServerTime,
                          qint32 OpenTicket, const QString &TransTag) override;
    void NewPendingOrder(const COOrder &Order) override;
    void DeletePendingOrder(const COOrder &Order) override;
    void LimitOrderAccepted(qint32 AccountID, qint32 OrderID, qint32 Ticket, OperationTypeEnum BuySell, double Lots,
                            const COSymbol &Symbol) override;
    void LimitOrderCanceledNoMoney(qint32 AccountID, qint32 OrderID, qint32 Ticket, OperationTypeEnum BuySell,
                                   double Lots, const COSymbol &Symbol) override;
    void LimitOrderCanceledCannotHdg(qint32 AccountID, qint32 OrderID, qint32 Ticket, OperationTypeEnum BuySell,
                                     double Lots, const COSymbol &Symbol) override;
    void SlTpOrderAccepted(qint32 AccountID, qint32 OrderID, qint32 Ticket) override;
    void SlTpOrderCanceledNoMoney(qint32 AccountID, qint32 OrderID, qint32 Ticket) override;
    void ServerRouted(const QString &OldIP, const QString &NewIP) override;
    // A handler's fault: journalled once with the account; the session and the others go on.
    void faultTrapped(const QString &fault) override;
    // The reason goes to the row's Notes at every drop, and with its detail to the journal once
    // while the session keeps dropping for it; the Notes keep it until the session loads.
    void SessionDropped(const QString &Reason, const QString &Detail) override;
    // Journalled with the account, one counted line however often the server sends it again.
    void PriceRefused(const QString &Symbol, const QString &Price, const QString &Reason) override;

    Terminal &m_terminal;
    std::unique_ptr<ClientApi> m_api;
    // Beside the API object: whether a request may go through the session is asked of every
    // listed account at each price change.
    bool m_dataLoaded = false;
    qint16 m_key = 0;
    std::unique_ptr<frmPriceChanged> m_oPriceChanged;
    // The reason in the Notes since the session last loaded, and the line in the journal since
    // its whole load (to the last pending-orders answer) last came in; empty when none.
    QString m_dropReason;
    QString m_dropLine;
    // The requests sent on this connection whose answers have not come, oldest first.
    struct SentRequest
    {
        RequestRefusals::Request request;
        std::optional<qint32> number;
    };
    // Answers come in the order the requests went: the one taken off is the first, as a rule.
    std::deque<SentRequest> m_awaiting;
    // The connection went: every request still waiting is told as not confirmed.
    void answersLost();
    // Pending-orders answers still to come before the load of this connection is whole.
    int m_ordersAnswersDue = 0;
};

} // namespace marvane
