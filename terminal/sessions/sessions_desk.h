#pragma once
// The account sessions as the panes see them (terminal/shell/accounts_desk.h).

#include "terminal/shell/accounts_desk.h"

#include <QLatin1String>

#include <optional>

namespace marvane {

class CClientAPIManager;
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

    bool accountConnected(qint32 account) const override;
    std::optional<QString> accountSessionRow(qint32 account) const override;
    void deletePendingOrder(const QString &rowKey, qint32 account, qint32 orderNumber, bool slTp) override;
    void playSound(const QString &file) override;

private:
    // The session the pane row's request for the account goes through: the row's own (rowKey,
    // may be empty) when it trades the account, else the account's first trading session. Null
    // when none trades it; the operator is then told that the request (its text, and the number
    // of the order or position it names) was not sent. The text is made only then.
    CClientAPIManager *tradingSession(const QString &rowKey, qint32 account, QLatin1String request,
                                      std::optional<qint32> number = std::nullopt);

    Terminal &m_terminal;
};

} // namespace marvane
