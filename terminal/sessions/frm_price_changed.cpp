/*
 * Shows one session's requote: each SetData report refreshes the countdown, and the order texts
 * are written again only for a new order id or for a countdown that restarts while the dialog is
 * hidden. A count of 0 or less rejects the order through the session's API, hides the dialog,
 * shows a message and writes the journal. Accept, Reject and the close box each answer through the
 * same session, hide the dialog and pass an outcome text on through the terminal's news. The
 * session is kept as a plain pointer set by SetData; the dialog's own API object reports accepted
 * or rejected market orders, and each report takes that order's pending row out.
 */
#include "terminal/sessions/frm_price_changed.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/screen_helpers.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/shell/window_top_most.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace marvane {

namespace {

// The prefix shared by every outcome and expiry text, followed by the order id's number text.
QString orderNumber(qint32 orderId) { return QStringLiteral("Order number ") + platform::numberText(orderId); }

} // namespace

frmPriceChanged::frmPriceChanged(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , framOriginal(QStringLiteral("Original Order"), this)
    , lblOrder(QStringLiteral("Order"), &framOriginal)
    , framNew(QStringLiteral("New Price"), this)
    , lblNewPrice(&framNew)
    , lblSeconds(this)
    , cmdAccept(QStringLiteral("Accept"), this)
    , cmdReject(QStringLiteral("Reject"), this)
    , m_terminal(terminal)
{
    setObjectName(QStringLiteral("frmPriceChanged"));
    setWindowTitle(QStringLiteral("Re-quoting screen"));
    setWindowFlag(Qt::Window);
    cmdAccept.setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdReject.setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    QFont large = lblOrder.font();
    // The order and the new price read 1.2 times the default size and bold; a 10-point font
    // becomes 12 points.
    large.setPointSizeF(large.pointSizeF() * 1.2);
    large.setBold(true);
    lblOrder.setFont(large);
    lblNewPrice.setFont(large);
    (new QVBoxLayout(&framOriginal))->addWidget(&lblOrder);
    (new QVBoxLayout(&framNew))->addWidget(&lblNewPrice);
    auto *grid = new QGridLayout(this);
    grid->addWidget(&framOriginal, 0, 0, 1, 2);
    grid->addWidget(&framNew, 1, 0, 1, 2);
    grid->addWidget(&lblSeconds, 2, 0, 1, 2);
    grid->addWidget(&cmdAccept, 3, 0);
    grid->addWidget(&cmdReject, 3, 1);
    lblSeconds.setObjectName(QStringLiteral("lblSeconds"));
    lblSeconds.setAlignment(Qt::AlignCenter);
    connect(&cmdAccept, &QPushButton::clicked, this, &frmPriceChanged::cmdAccept_Click);
    connect(&cmdReject, &QPushButton::clicked, this, &frmPriceChanged::cmdReject_Click);

    // The load: centred, with an API object of its own whose two order events it handles.
    resize(320, 200);
    CenterFormOnScreen(*this);
    // The listener is set only when the terminal made an API object.
    m_api = terminal.makeClientApi();
    if (m_api)
        m_api->setListener(this);
}

frmPriceChanged::~frmPriceChanged()
{
    // The listener is detached in the destructor, before m_api itself is destroyed.
    if (m_api)
        m_api->setListener(nullptr);
}

void frmPriceChanged::SetData(CClientAPIManager &session, qint32 OrderID, qint32 AccountID,
                              kestro::OperationTypeEnum BuySell, double Lots, const orbiton::COSymbol &Symbol,
                              double OldPrice, double NewPrice, qint32 OpenTicket, qint16 CurrentTimer,
                              qint16 AllTimer)
{
    Q_UNUSED(OpenTicket);
    // The first report of a countdown has both values equal, such as 30 and 30.
    const bool countdownStarts = CurrentTimer == AllTimer;
    // A new order, or the same order requoted again while the dialog is hidden: the server
    // restarted its countdown, and the operator must see it.
    if (OrderID != m_orderId || (countdownStarts && isHidden())) {
        m_orderId = OrderID;
        lblOrder.setText((BuySell == kestro::BuyType ? QStringLiteral("Buy") : QStringLiteral("Sell")) + u' ' +
                         platform::numberText(Lots) + u' ' + Symbol.Name() + QStringLiteral(" at ") +
                         platform::numberText(OldPrice));
        lblNewPrice.setText(platform::numberText(NewPrice));
        // Only in this branch, so later reports for the same order do not raise the window again.
        SetWindowTopMost(*this, true);
        m_session = &session;
        m_accountId = AccountID;
    }
    // A report of 12 out of 30 reads "12 / 30" in both the caption and the label.
    const QString countdown =
        platform::numberText(qint64(CurrentTimer)) + QStringLiteral(" / ") + platform::numberText(qint64(AllTimer));
    setWindowTitle(countdown);
    lblSeconds.setText(QStringLiteral("Seconds left: ") + countdown);
    if (countdownStarts) {
        // This flag on the accounts window is set each time a countdown starts.
        m_terminal.frmMain().SoundTime = true;
        PlaySound(m_terminal, QStringLiteral("\\sounds\\PriceChanged.wav"));
    }
    // While time is left, the report only updates the countdown.
    if (CurrentTimer > 0)
        return;

    // m_session stays null until some report has entered the branch above.
    if (m_session)
        m_session->ClientAPIF().RejectOrder(m_orderId);
    hide();
    m_terminal.news().requoteEnded();
    const QString text = QStringLiteral("Timer Expired - ") + orderNumber(m_orderId) + QStringLiteral(" rejected");
    ShowMessage(text, DefaultMessageTitle, false);
    // The journal line uses this report's account, not the stored m_accountId.
    m_terminal.journalLines().Add(text, AccountID, true);
    outcome(text);
}

void frmPriceChanged::outcome(const QString &text) { m_terminal.news().requoteOutcome(m_orderId, m_accountId, text); }

void frmPriceChanged::cmdAccept_Click()
{
    if (m_session)
        m_session->ClientAPIF().AcceptOrder(m_orderId);
    hide();
    // The outcome goes out with the order and account stored by the last SetData that entered the
    // branch above.
    outcome(orderNumber(m_orderId) + QStringLiteral(" Accepted"));
}

void frmPriceChanged::cmdReject_Click()
{
    hide();
    m_terminal.news().requoteEnded();
    if (m_session)
        m_session->ClientAPIF().RejectOrder(m_orderId);
    outcome(orderNumber(m_orderId) + QStringLiteral(" rejected"));
}

void frmPriceChanged::Form_Unload()
{
    if (m_session)
        m_session->ClientAPIF().RejectOrder(m_orderId);
    hide();
    m_terminal.news().requoteEnded();
    outcome(orderNumber(m_orderId) + QStringLiteral(" rejected"));
    // With 0, the next SetData shows its order in full whatever its id, unless that id is also 0.
    m_orderId = 0; // as a window loaded again
}

void frmPriceChanged::closeEvent(QCloseEvent *event)
{
    // Closing the window therefore always rejects the shown order.
    QWidget::closeEvent(event);
    Form_Unload();
}

void frmPriceChanged::MarketOrderAccepted(qint32, qint32 OrderID, qint32, kestro::OperationTypeEnum, double,
                                          const orbiton::COSymbol &, double, kestro::NewOrLiquidateEnum, double)
{
    // Only the order id is used: the order's pending row goes, whatever the other fields say.
    m_terminal.news().pendingOrderGone(OrderID);
}

void frmPriceChanged::MarketOrderRejected(qint32 OrderID, kestro::OperationTypeEnum, double, const orbiton::COSymbol &,
                                          double, kestro::NewOrLiquidateEnum, const QString &)
{
    m_terminal.news().pendingOrderGone(OrderID);
}

} // namespace marvane
