// The session's handlers of the answers to the account's orders and of the server's order
// pushes: journal lines, notes in the order panes, close-grid statuses, messages, pending rows
// and sounds.

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/order_outcomes.h"
#include "terminal/shell/journal_lines.h"

#include <QRegularExpression>

namespace marvane {

namespace {

// These sound paths go to PlaySound as they are; a failure handler plays the sound only after its
// journal line and refusal.
const QString NoEquitySound = QStringLiteral("\\sounds\\NoEquity.wav");
const QString AlertSound = QStringLiteral("\\sounds\\Alert.wav");
const QString OrderOkSound = QStringLiteral("\\sounds\\OrderOk.wav");

using Request = RequestRefusals::Request;

// Both overloads format through platform::numberText; the qint32 one widens to qint64 first.
QString number(double value) { return platform::numberText(value); }
QString number(qint32 value) { return platform::numberText(qint64(value)); }

// "BUY" for the buy sides, "SELL" for the others.
QString sideWord(kestro::OperationTypeEnum side)
{
    // Only the values 1 and 2 give "BUY"; every other value, including ones outside the enum's
    // cases, gives "SELL".
    return side == 1 || side == 2 ? QStringLiteral("BUY") : QStringLiteral("SELL");
}

// The numbers in an order-id text, in order; a text of one id gives that id.
QList<qint32> orderIdsIn(const QString &orderIds)
{
    // The pattern is built once, static, and shared by every call.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QList<qint32> ids;
    // Each run of digits is one id, whatever separates them: "12, 34" gives [12, 34], and a text
    // with no digits gives an empty list.
    for (auto it = digits.globalMatch(orderIds); it.hasNext();) {
        bool ok = false;
        // A run too long for a qint32 fails toInt and is skipped, so it never adds a zero id.
        const qint32 id = it.next().captured().toInt(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

// The first order of an order-id text; none when it names none.
std::optional<qint32> firstOrderId(const QString &orderIds)
{
    const QList<qint32> ids = orderIdsIn(orderIds);
    // The first id in text order, or nullopt so the refusal carries no number when the text has no
    // digits.
    return ids.isEmpty() ? std::nullopt : std::optional<qint32>(ids.first());
}

} // namespace

// The switch runs on the integer value, so any value without a case, 7 among them, gives
// "UNDEFINED RESULT".
QString CClientAPIManager::ResultDescription(orbiton::NewOrderResultEnum Result) const
{
    switch (int(Result)) {
    case 1: return QStringLiteral("Succeeded");
    case 2: return QStringLiteral("Not enough money");
    case 3: return QStringLiteral("Trading is closed");
    case 4: return QStringLiteral("Failed - Market conditions");
    case 5: return QStringLiteral("Failed - Bad connection");
    case 6: return QStringLiteral("Position is closed");
    case 8: return QStringLiteral("Position has pending orders");
    case 9: return QStringLiteral("Invalid amount");
    case 10: return QStringLiteral("Order not found");
    case 11: return QStringLiteral("All amount are managed");
    case 12: return QStringLiteral("Unable to do operation");
    case 13: return QStringLiteral("Hedging not allowed");
    case 100: return QStringLiteral("Failed");
    default: return QStringLiteral("UNDEFINED RESULT");
    }
}

QString CClientAPIManager::BuySellDesc(kestro::OperationTypeEnum BuySell) const
{
    // The lower-case form of sideWord, with the same rule: 1 and 2 are buy, everything else is
    // sell.
    return BuySell == 1 || BuySell == 2 ? QStringLiteral("buy") : QStringLiteral("sell");
}

void CClientAPIManager::journal(const QString &text, qint32 account)
{
    // Every journal line from this session passes true to Add.
    m_terminal.journalLines().Add(text, account, true);
}

// Files the line under this session's account; the push handlers pass the account the server named
// instead.
void CClientAPIManager::journal(const QString &text) { journal(text, m_lAccount); }

void CClientAPIManager::refused(RequestRefusals::Request request, std::optional<qint32> number, const QString &words,
                                bool journalled)
{
    // Each refusal carries this session's account and Reason::Refused, with the words wrapped by
    // ownWords; journalled goes through unchanged.
    m_terminal.frmMain().Clients().Refusals().refuse(
        {request, number, m_lAccount, RequestRefusals::Reason::Refused, RequestRefusals::ownWords(words)},
        journalled);
}

void CClientAPIManager::NewOrderResult(NewOrderResultEnum Result, double AtPrice, qint16 PosOrOrder,
                                       qint32 OrderID, OperationTypeEnum BuySell, double Lots,
                                       const COSymbol &Symbol, const QString &ServerTime, const QString &)
{
    // Marked answered before anything else, so every result value, success or failure, settles the
    // outstanding request.
    requestAnswered(Request::PlaceMarketOrder);
    TradingNews &news = m_terminal.news();
    if (Result == 1) {
        // Records OrderID against this session in the outcomes tracker, which MarketOrderAccepted
        // and MarketOrderRejected later read before they say anything.
        m_terminal.frmMain().Clients().Outcomes().sent(*this, OrderID);
        news.pendingOrderGone(OrderID);
        // 1 is an immediate fill and 2 a pending order; any other value gets no journal line or
        // note, only the pending removal here and marketOrderAnswered at the end.
        if (PosOrOrder == 1) {
            journal(QStringLiteral("Order #") + number(OrderID) + QStringLiteral(" [") + sideWord(BuySell) + QLatin1Char(' ')
                    + number(Lots) + QLatin1Char(' ') + Symbol.Name() + QStringLiteral("] has been accepted"));
            news.marketOrderNoted(m_lAccount, QStringLiteral("Market Order Accepted"), TradingNews::NoteTone::Success);
        } else if (PosOrOrder == 2) {
            news.pendingRequestAdded(OrderID, m_lAccount, QStringLiteral("OP"), BuySell, Lots, Symbol, AtPrice,
                                     ServerTime, 0);
            journal(QStringLiteral("Order ") + number(OrderID) + QStringLiteral(" in Pending mode"));
            news.marketOrderNoted(m_lAccount, QStringLiteral("Order in Pending mode"), TradingNews::NoteTone::Plain);
        }
    } else {
        QString text;
        QString sound;
        // A failure with no case here leaves text and sound empty. It then gets no journal line,
        // no note and no sound, and its refusal uses ResultDescription and is not marked
        // journalled.
        switch (int(Result)) {
        case 2: text = QStringLiteral("Not enough money"), sound = NoEquitySound; break;
        case 3: text = QStringLiteral("Trading Is Closed"), sound = NoEquitySound; break;
        case 4: text = QStringLiteral("Not Taken According to market Connditions"), sound = NoEquitySound; break;
        case 5: text = QStringLiteral("Bad Connection"), sound = NoEquitySound; break;
        case 6: text = QStringLiteral("Position Is Closed"), sound = NoEquitySound; break;
        // Case 7 sets text but no sound, so it is journalled and noted silently.
        case 7: text = QStringLiteral("Position in peniding Order"); break;
        case 8: text = QStringLiteral("Position Has Pending Orders"), sound = NoEquitySound; break;
        case 13: text = QStringLiteral("Heddging Not Allowed"), sound = AlertSound; break;
        default: break;
        }
        if (!text.isEmpty()) {
            journal(text);
            news.marketOrderNoted(m_lAccount, text, TradingNews::NoteTone::Failure);
        }
        // Result 100 gives the refusal "Failed" with journalled false; Result 2 gives "Not enough
        // money" with journalled true.
        refused(Request::PlaceMarketOrder, std::nullopt, text.isEmpty() ? ResultDescription(Result) : text, !text.isEmpty());
        if (!sound.isEmpty())
            PlaySound(m_terminal, sound);
    }
    // Reached on every path, success or failure.
    news.marketOrderAnswered();
}

void CClientAPIManager::CloseOrderResult(NewOrderResultEnum Result, double AtPrice, qint16 PosOrOrder,
                                         qint32 OrderID, OperationTypeEnum BuySell, double Lots,
                                         const COSymbol &Symbol, const QString &ServerTime,
                                         qint32 OpenTicket, const QString &)
{
    requestAnswered(Request::ClosePosition);
    const QString t = number(OpenTicket);
    QString side;
    // A value outside -2..2 leaves side empty, and the request text then has only single spaces
    // around the lots.
    switch (int(BuySell)) {
    case -2: side = QStringLiteral(" Sell Stop "); break;
    case -1: side = QStringLiteral(" Sell "); break;
    case 1: side = QStringLiteral(" Buy "); break;
    case 2: side = QStringLiteral(" Buy Stop "); break;
    default: break;
    }
    // The padding in side plus the extra space here gives two spaces after the side word, as in
    // "#77 Buy  0.5".
    const QString request = QStringLiteral("Request close ticket #") + t + side + QLatin1Char(' ') + number(Lots)
                            + QLatin1Char(' ') + Symbol.Name() + QStringLiteral(" at ") + number(AtPrice);
    TradingNews &news = m_terminal.news();

    // Any PosOrOrder other than 1 is taken as a held close and waits for the order's status push.
    if (Result == 1) {
        if (PosOrOrder == 1) {
            news.positionClosed(OpenTicket, m_lAccount);
            news.pendingOrderGone(OrderID);
            journal(QStringLiteral("Postion ") + t + QStringLiteral(" is closed successfuly"));
        } else {
            // Held: its outcome comes with the order's status push.
            m_terminal.frmMain().Clients().Outcomes().sent(*this, OrderID, OpenTicket);
            news.pendingRequestAdded(OrderID, m_lAccount, QStringLiteral("CP"), BuySell, Lots, Symbol, AtPrice,
                                     ServerTime, OpenTicket);
            news.closeRequestPending(OrderID, OpenTicket);
            journal(request);
        }
        // Success returns before CloseResultText, so the last failure's text stays in that shared
        // state.
        return;
    }

    // A reference into terminal state, so the note outlives this handler and is also passed to
    // closeRequestRefused.
    QString &note = m_terminal.state().CloseResultText;
    QString journalText;
    // Only bad connection (5) and pending mode (7) pass false to closeRequestRefused.
    bool enableList = true;
    switch (int(Result)) {
    case 2:
        note = QStringLiteral(" not enough money");
        journalText = QStringLiteral("Order ") + t + note;
        break;
    case 3:
        note = QStringLiteral(" Trading is closed");
        journalText = QStringLiteral("Order ") + t + QStringLiteral(" trading is closed");
        break;
    case 4:
        note = QStringLiteral("Position ") + t
               + QStringLiteral(" is Unable to get  quote on this symbol due to market conditions");
        journalText = QStringLiteral("Unable to get  quote on this symbol due to market conditions");
        break;
    case 5:
        note = QStringLiteral("Position ") + t
               + QStringLiteral(" is Unable to get  quote due to  bad connection, Please try again");
        journalText = QStringLiteral("Unable to get  quote due to  bad connection, Please try again");
        enableList = false;
        break;
    case 6:
        note = QStringLiteral("Position ") + t + QStringLiteral(" is closed");
        journalText = note;
        break;
    case 7:
        note = QStringLiteral("Position ") + t + QStringLiteral(" is in pending mode");
        // For pending mode the journal gets the full request text rather than the note.
        journalText = request;
        enableList = false;
        break;
    case 8:
        note = QStringLiteral("Position ") + t + QStringLiteral(" has pending orders");
        journalText = note;
        break;
    default:
        // A refusal without words of its own here is told in the result's description.
        note = QStringLiteral("Position ") + t + QStringLiteral(": ") + ResultDescription(Result);
        journalText = note;
        break;
    }
    journal(journalText);
    // One message for all the closes refused at once; the journal keeps a line for each.
    refused(Request::ClosePosition, OpenTicket,
            Result == 7 ? QStringLiteral("Position is in pending mode") : ResultDescription(Result), true);
    news.closeRequestRefused(OpenTicket, note, enableList);
    // Only "trading is closed" also removes the pending order row for OrderID.
    if (Result == 3)
        news.pendingOrderGone(OrderID);
}

void CClientAPIManager::MarketOrderAccepted(qint32 AccountID, qint32 OrderID, qint32 Ticket,
                                            OperationTypeEnum BuySell, double Lots, const COSymbol &Symbol,
                                            double, NewOrLiquidateEnum NewOrLiq, double)
{
    // An order the tracker does not tell about ends here, with no news and no journal line.
    if (!m_terminal.frmMain().Clients().Outcomes().read(*this, m_lAccount, OrderID).tells)
        return;
    TradingNews &news = m_terminal.news();
    news.marketOrderAccepted();
    // A liquidation returns before the accepted note and before marketOrderAnswered, which only
    // the new-order path reaches.
    if (NewOrLiq == 2) {
        news.positionLiquidated(Ticket, AccountID);
        news.pendingOrderGone(OrderID);
        journal(QStringLiteral("Ticket #") + number(Ticket) + QStringLiteral(" has been closed successfully"));
        return;
    }
    // Without a row here the rest is still done. Green as every accepted order reads: after a
    // requote the row still has the plain colour of "Order in Pending mode".
    news.marketOrderNoted(m_lAccount, QStringLiteral("Market Order Accepted"), TradingNews::NoteTone::Success);
    journal(QStringLiteral("Order #") + number(OrderID) + QStringLiteral(" [") + sideWord(BuySell) + QLatin1Char(' ')
            + number(Lots) + QLatin1Char(' ') + Symbol.Name() + QStringLiteral("] has been accepted"));
    news.pendingOrderGone(OrderID);
    news.marketOrderAnswered();
}

void CClientAPIManager::MarketOrderRejected(qint32 OrderID, OperationTypeEnum, double, const COSymbol &,
                                            double, NewOrLiquidateEnum, const QString &Comment)
{
    // The telling is kept because its ticket marks a held close that must be refused by position.
    const OrderOutcomes::Telling telling = m_terminal.frmMain().Clients().Outcomes().read(*this, m_lAccount, OrderID);
    if (!telling.tells)
        return;
    TradingNews &news = m_terminal.news();
    // A missing market-order row skips only its own write.
    news.marketOrderResult(m_lAccount, QStringLiteral("order has been rejected"));
    journal(QStringLiteral("Order ") + number(OrderID) + QStringLiteral(" has been rejected"));
    // A close the server held and then refused is told as the refusals of the other requests,
    // by the position it was to close.
    if (telling.ticket)
        refused(Request::ClosePosition, telling.ticket,
                Comment.trimmed().isEmpty() ? QStringLiteral("the close has been rejected") : Comment, true);
    // These last three steps run for every told rejection, ticket or not.
    news.pendingOrderGone(OrderID);
    news.marketOrderAnswered();
    news.orderRejected(OrderID);
}

void CClientAPIManager::NewLimitOrderResult(NewOrderResultEnum Result, qint32 OrderID, const QString &,
                                            const QString &)
{
    // Marked answered before the success check, as in the other result handlers.
    requestAnswered(Request::PlaceEntryOrder);
    // Success removes the pending row and plays the OK sound, but writes no journal line.
    if (Result == 1) {
        m_terminal.news().pendingOrderGone(OrderID);
        PlaySound(m_terminal, OrderOkSound);
        return;
    }
    QString text;
    // Every listed failure is journalled and refused. Cases 4, 9 and 11 skip the entry-order note;
    // 7 and 11 play no sound.
    bool note = true;
    QString sound = NoEquitySound;
    switch (int(Result)) {
    case 2: text = QStringLiteral("Not Enough Money"); break;
    case 3: text = QStringLiteral("Trading Is Closed"); break;
    case 4: text = QStringLiteral("Unable MarketConditions"), note = false; break;
    case 5: text = QStringLiteral("Unable_Bad Connection"); break;
    case 6: text = QStringLiteral("Position Is Closed"); break;
    case 7: text = QStringLiteral("Position Is Pending"), sound.clear(); break;
    case 8: text = QStringLiteral("Position Has Pending Orders"); break;
    case 9: text = QStringLiteral("Invalid Amount"), note = false; break;
    case 10: text = QStringLiteral("Not Found"); break;
    case 11:
        text = QStringLiteral("Order ") + number(OrderID) + QStringLiteral(" :All Lots Are Managed");
        note = false;
        sound.clear();
        break;
    // Unlisted results give only a refusal in ResultDescription's words: no journal line, note or
    // sound.
    default: refused(Request::PlaceEntryOrder, std::nullopt, ResultDescription(Result)); return;
    }
    journal(text);
    refused(Request::PlaceEntryOrder, std::nullopt, text, true);
    // For 5 the note shows "Unable Bad Connection" while the journal and refusal keep the
    // underscore form.
    if (note)
        m_terminal.news().entryOrderNoted(m_lAccount, Result == 5 ? QStringLiteral("Unable Bad Connection") : text);
    if (!sound.isEmpty())
        PlaySound(m_terminal, sound);
}

void CClientAPIManager::rebuildPendingRow(qint32 OrderID)
{
    // OrdersCount is read again on every pass, and every order with a matching id is reported, not
    // only the first.
    for (qint32 i = 1; i <= m_api->OrdersCount(); ++i) {
        const auto order = m_api->OrderByIndex(i);
        if (order && order->OrderID() == OrderID)
            m_terminal.news().pendingOrderChanged(*order, m_lAccount);
    }
}

void CClientAPIManager::UpdateLimitOrderResult(NewOrderResultEnum Result, qint32 OrderID, const QString &,
                                               const QString &)
{
    requestAnswered(Request::ChangeOrder);
    if (Result == 1) {
        // The row is rebuilt before the journal line, so the pane shows the updated order by then.
        rebuildPendingRow(OrderID);
        journal(QStringLiteral("Order #") + number(OrderID) + QStringLiteral("has been updated"));
        return;
    }
    QString note;
    switch (int(Result)) {
    case 2: note = QStringLiteral(" Not Enough Money "); break;
    case 3: note = QStringLiteral(" Trading Is Closed "); break;
    case 5: note = QStringLiteral(" Unable Bad Connection"); break;
    case 6: note = QStringLiteral(" Position Is Closed "); break;
    case 7: note = QStringLiteral(" Position Is Pending "); break;
    case 8: note = QStringLiteral(" Position Has Pending Orders "); break;
    case 9: note = QStringLiteral(" Invalid Amount "); break;
    case 10: note = QStringLiteral(" Not Found "); break;
    case 11: note = QStringLiteral(" All Amount Are Managed "); break;
    case 13: note = QStringLiteral(" Hedging Not Allowed "); break;
    case 100: note = QStringLiteral(" Failed Result "); break;
    // An unlisted result is refused in ResultDescription's words, with no entry-order note.
    default: refused(Request::ChangeOrder, OrderID, ResultDescription(Result)); return;
    }
    // Listed failures are refused and noted but never journalled here, and the journalled flag is
    // not passed.
    refused(Request::ChangeOrder, OrderID, note);
    m_terminal.news().entryOrderNoted(m_lAccount, note);
}

void CClientAPIManager::DeleteLimitOrderResult(NewOrderResultEnum Result, const QString &OrderIDs,
                                               const QString &)
{
    requestAnswered(Request::CancelOrder);
    // The head quotes OrderIDs exactly as received, with its separators.
    const QString head = QStringLiteral("Order number #") + OrderIDs;
    if (Result == 1) {
        // Every id found in the text loses its pending row, so one answer can cancel several
        // orders.
        for (qint32 id : orderIdsIn(OrderIDs))
            m_terminal.news().pendingOrderGone(id);
        journal(head + QStringLiteral(" Canceled successfully"));
        return;
    }
    QString suffix;
    QString messageSuffix;
    switch (int(Result)) {
    case 2: suffix = QStringLiteral(" Not Enough Money"); break;
    case 3: suffix = QStringLiteral(" Trading Is Closed"); break;
    case 4: suffix = QStringLiteral(" Unable to get  quote on this symbol due to market conditions"); break;
    case 5: suffix = QStringLiteral(" Unable Bad Connection"); break;
    case 6: suffix = QStringLiteral(" Position Is Closed "); break;
    case 7: suffix = QStringLiteral(" Position Is Pending"); break;
    case 8: suffix = QStringLiteral(" Position Has Pending Orders"); break;
    case 9: suffix = QStringLiteral(" Invalid Amount"); break;
    case 10: suffix = QStringLiteral(" NotFound"); break;
    case 11: suffix = QStringLiteral(" All Amount Are Managed"); break;
    case 12:
        // For 12 the journal and the message use different spellings; messageSuffix exists only
        // for this case.
        suffix = QStringLiteral(" Unable To Do Operation");
        messageSuffix = QStringLiteral(" Unable ToDo Operation");
        break;
    // Refusals name only the first id in the text, or none when it has no digits.
    default: refused(Request::CancelOrder, firstOrderId(OrderIDs), ResultDescription(Result)); return;
    }
    journal(head + suffix);
    refused(Request::CancelOrder, firstOrderId(OrderIDs), messageSuffix.isEmpty() ? suffix : messageSuffix, true);
}

void CClientAPIManager::NewSLTPOrderResult(NewOrderResultEnum Result, qint32 OrderID, const QString &,
                                           const QString &)
{
    requestAnswered(Request::SetSlTp);
    // On success the journal line comes before the row rebuild, the reverse of
    // UpdateLimitOrderResult.
    if (Result == 1) {
        journal(QStringLiteral("Request SL/TP for #") + number(OrderID));
        rebuildPendingRow(OrderID);
        return;
    }
    QString text;
    switch (int(Result)) {
    case 2: text = QStringLiteral("NotEnoughMoney"); break;
    case 3: text = QStringLiteral("Trading Is Closed"); break;
    case 4: text = QStringLiteral("Unable to get  quote on this symbol due to market conditions"); break;
    case 5: text = QStringLiteral("Unable to get  quote due to a bad connection, Please try again"); break;
    case 6: text = QStringLiteral("Position Is Closed "); break;
    case 7: text = QStringLiteral("Position Is Pending"); break;
    case 8: text = QStringLiteral("Position Has Pending Orders"); break;
    case 9: text = QStringLiteral("InvalidAmount"); break;
    case 10: text = QStringLiteral("NotFound"); break;
    case 11: text = QStringLiteral("All Amount Are Managed"); break;
    case 12: text = QStringLiteral("Unable ToDo Operation"); break;
    // As in the other handlers, an unlisted result is refused but not journalled.
    default: refused(Request::SetSlTp, std::nullopt, ResultDescription(Result)); return;
    }
    journal(text);
    refused(Request::SetSlTp, std::nullopt, text, true);
}

void CClientAPIManager::UpdateSLTPOrderResult(NewOrderResultEnum Result, qint32 OrderID, const QString &,
                                              const QString &)
{
    requestAnswered(Request::ChangeOrder);
    // Journalled for every result, with the result's raw number rather than its words.
    journal(QStringLiteral("Updating SL/TP order #") + number(OrderID) + QStringLiteral(" result #")
            + number(qint32(Result)));
    // Refused only on failure; success rebuilds no row here.
    if (Result != 1)
        refused(Request::ChangeOrder, OrderID, ResultDescription(Result), true);
}

void CClientAPIManager::DeleteSLTPOrderResult(NewOrderResultEnum Result, const QString &OrderIDs,
                                              const QString &)
{
    requestAnswered(Request::CancelOrder);
    // Pending rows go only on success, but the journal line below is written for every result.
    if (Result == 1) {
        for (qint32 id : orderIdsIn(OrderIDs))
            m_terminal.news().pendingOrderGone(id);
    }
    // The description is appended even on success, giving "... Succeeded".
    journal(QStringLiteral("Delete SLTP Order #") + OrderIDs + QLatin1Char(' ') + ResultDescription(Result));
    if (Result != 1)
        refused(Request::CancelOrder, firstOrderId(OrderIDs), ResultDescription(Result), true);
}

void CClientAPIManager::LimitOrderAccepted(qint32 AccountID, qint32 OrderID, qint32,
                                           OperationTypeEnum BuySell, double Lots, const COSymbol &Symbol)
{
    // The row goes first, and the journal line is filed under the AccountID of the push, not this
    // session's account.
    m_terminal.news().pendingOrderGone(OrderID);
    journal(QStringLiteral("Entry Order ") + number(OrderID) + QStringLiteral(" [") + BuySellDesc(BuySell)
                + QLatin1Char(' ') + number(Lots) + QLatin1Char(' ') + Symbol.Name() + QStringLiteral("] ")
                + QStringLiteral("has been executed"),
            AccountID);
}

void CClientAPIManager::LimitOrderCanceledNoMoney(qint32 AccountID, qint32 OrderID, qint32,
                                                  OperationTypeEnum, double, const COSymbol &)
{
    // Every cancellation opens its own message, with no journal line.
    ShowMessage(QStringLiteral("Limit Order:") + number(OrderID)
                    + QStringLiteral(" cancelled because there is no money for account number #") + number(AccountID),
                DefaultMessageTitle);
    m_terminal.news().pendingOrderGone(OrderID);
}

void CClientAPIManager::LimitOrderCanceledCannotHdg(qint32 AccountID, qint32 OrderID, qint32,
                                                    OperationTypeEnum, double, const COSymbol &)
{
    // Same as the no-money case: one message per cancellation, then the pending row goes.
    ShowMessage(QStringLiteral("Limit Order:") + number(OrderID)
                    + QStringLiteral(" cancelled because cannot handge for account number #") + number(AccountID),
                DefaultMessageTitle);
    m_terminal.news().pendingOrderGone(OrderID);
}

void CClientAPIManager::SlTpOrderAccepted(qint32 AccountID, qint32 OrderID, qint32)
{
    // Like LimitOrderAccepted, filed under the account the push names.
    m_terminal.news().pendingOrderGone(OrderID);
    journal(QStringLiteral("SL/TP request #") + number(OrderID) + QStringLiteral(" is accepted"), AccountID);
}

void CClientAPIManager::SlTpOrderCanceledNoMoney(qint32 AccountID, qint32 OrderID, qint32)
{
    // The row goes before the journal line, as in SlTpOrderAccepted.
    m_terminal.news().pendingOrderGone(OrderID);
    journal(QStringLiteral("SL/TP request #") + number(OrderID) + QStringLiteral(" is canceled - no money"), AccountID);
}

} // namespace marvane
