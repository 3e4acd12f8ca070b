#pragma once
// The requote dialog of one session: the original order and the server's new price with the
// countdown in the caption; Accept or Reject answers the server, and the count reaching 0
// rejects the order. Top-most, never waits. The session creates it at its first requote.
//
// Each answer writes its outcome into the checked market-order rows of the account (for a
// market order) and takes the order's row out of the pending list.

#include "client_api/facade/o_symbol.h"
#include "terminal/sessions/client_api.h"
#include "terminal/sessions/client_api_listener.h"
#include "trading/infrastructure/trading_enums.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace marvane {

class CClientAPIManager;
class Terminal;

class frmPriceChanged : public QWidget, private ClientApiListener
{
    Q_OBJECT
public:
    explicit frmPriceChanged(Terminal &terminal, QWidget *parent = nullptr);
    ~frmPriceChanged() override;

    QGroupBox framOriginal;
    QLabel lblOrder;
    QGroupBox framNew;
    QLabel lblNewPrice;
    // The countdown as the caption shows it, inside the window too: without a window manager
    // there is no title bar to read it from.
    QLabel lblSeconds;
    QPushButton cmdAccept;
    QPushButton cmdReject;

    // One report of a requote countdown; the dialog keeps the session (which owns it) by a
    // plain back reference.
    void SetData(CClientAPIManager &session, qint32 OrderID, qint32 AccountID, kestro::OperationTypeEnum BuySell,
                 double Lots, const orbiton::COSymbol &Symbol, double OldPrice, double NewPrice, qint32 OpenTicket,
                 qint16 CurrentTimer, qint16 AllTimer);
    void cmdAccept_Click();
    void cmdReject_Click();
    // The close box: rejects the shown order and forgets it.
    void Form_Unload();

    // The dialog's own API object: idle, never logged in.
    ClientApi *API() const { return m_api.get(); }
    qint32 orderId() const { return m_orderId; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The two events of its own API object that it handles.
    void MarketOrderAccepted(qint32 AccountID, qint32 OrderID, qint32 Ticket, kestro::OperationTypeEnum BuySell,
                             double Lots, const orbiton::COSymbol &Symbol, double Price,
                             kestro::NewOrLiquidateEnum NewOrLiq, double RequestedPrice) override;
    void MarketOrderRejected(qint32 OrderID, kestro::OperationTypeEnum BuySell, double Lots,
                             const orbiton::COSymbol &Symbol, double Price, kestro::NewOrLiquidateEnum NewOrLiq,
                             const QString &Comment) override;
    // The outcome text into the account's checked market-order rows (for a market order), and
    // the order's pending row out.
    void outcome(const QString &text);

    Terminal &m_terminal;
    qint32 m_orderId = 0;
    CClientAPIManager *m_session = nullptr; // non-owning
    qint32 m_accountId = 0;
    std::unique_ptr<ClientApi> m_api;
};

} // namespace marvane
