#pragma once
// The requote dialog of one session: the original order and the server's new price with the
// countdown in the caption; Accept or Reject answers the server. Top-most, never waits.

#include "client_api/facade/o_symbol.h"
#include "trading/infrastructure/trading_enums.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace marvane {

class CClientAPIManager;
class Terminal;

class frmPriceChanged : public QWidget
{
    Q_OBJECT
public:
    explicit frmPriceChanged(Terminal &terminal, QWidget *parent = nullptr);
    ~frmPriceChanged() override;

    QGroupBox framOriginal;
    QLabel lblOrder;
    QGroupBox framNew;
    QLabel lblNewPrice;
    QPushButton cmdAccept;
    QPushButton cmdReject;

    // One report of a requote countdown; the dialog keeps the session (which owns it) by a
    // plain back reference.
    void SetData(CClientAPIManager &session, qint32 OrderID, qint32 AccountID, kestro::OperationTypeEnum BuySell,
                 double Lots, const orbiton::COSymbol &Symbol, double OldPrice, double NewPrice, qint32 OpenTicket,
                 qint16 CurrentTimer, qint16 AllTimer);
    void cmdAccept_Click();
    void cmdReject_Click();

private:
    Terminal &m_terminal;
    qint32 m_orderId = 0;
    CClientAPIManager *m_session = nullptr; // non-owning
    qint32 m_accountId = 0;
};

} // namespace marvane
