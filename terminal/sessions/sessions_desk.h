#pragma once
// The account sessions as the panes see them (terminal/shell/accounts_desk.h).

#include "client_api/facade/api_enums.h"
#include "terminal/sessions/request_refusals.h"
#include "terminal/shell/accounts_desk.h"

#include <QLatin1String>

#include <functional>
#include <optional>

namespace marvane {

class CClientAPIManager;
class ClientApi;
class Terminal;

class SessionsDesk final : public AccountsDesk
{
public:
    explicit SessionsDesk(Terminal &terminal) : m_terminal(terminal) {}

    const ReportModel &accountRows() const override;
    int firstAccountRow(qint32 account) const override;
    void clearAccountNotes() override;

    ServerClock serverClock() const override;
    std::optional<orbiton::COSymbol> terminalSymbol(const QString &name) const override;
    std::optional<orbiton::COSymbol> sessionSymbol(qint32 symbolId) const override;
    std::optional<orbiton::COSymbol> sessionSymbol(const QString &name) const override;
    AccountFigures accountFigures(qint32 account) const override;
    bool symbolVisible(const QString &symbolName, const QString &account) const override;
    bool anyAccountSees(const ReportModel &accounts, const QString &symbolName) const override;
    EntryOffsets entryOffsets(qint32 symbolId) const override;

    void sendMarketOrders(kestro::OperationTypeEnum side) override;
    void newEntryOrder(const QString &rowKey, qint32 account, kestro::OperationTypeEnum type,
                       const QString &symbolName, const EntryOrder &order) override;
    void updateEntryOrder(const QString &rowKey, qint32 account, qint32 orderId, const EntryOrder &order) override;
    void sltpOrder(const QString &rowKey, qint32 account, qint32 manageOrder, qint32 ticket,
                   const EntryOrder &order) override;
    void closePosition(qint32 ticket, double amount, qint32 account) override;
    void notSent(EntryRequest request, qint32 account, qint32 number) override;

    bool accountConnected(qint32 account) const override;
    std::optional<QString> accountEntryRow(qint32 account) const override;
    void deletePendingOrder(const QString &rowKey, qint32 account, qint32 orderNumber, bool slTp) override;
    void playSound(const QString &file) override;

private:
    // The session a request for the account goes through (CClientAPIManagers::TradingSession);
    // with none, the operator is told that the request (and the number of the order or
    // position it names) was not sent.
    CClientAPIManager *tradingSession(qint32 account, RequestRefusals::Request request,
                                      std::optional<qint32> number = std::nullopt,
                                      const std::function<bool(const ClientApi &)> &knows = {});
    // The client API's immediate answer: a request sent waits for the server's answer; a refused
    // one is told. The entry pane's row shows it.
    void answered(CClientAPIManager &session, orbiton::CallingResultsEnum result, const QString &rowKey,
                  qint32 account, RequestRefusals::Request request, std::optional<qint32> number = std::nullopt);

    Terminal &m_terminal;
};

} // namespace marvane
