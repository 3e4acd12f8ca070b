// The result side: a row answer becomes its token's row event with the rows as received; a
// one-row answer is read value by value into its token's typed event. Every argument is read
// before the event is raised, so a malformed answer raises a fault and no event.

#include "client_api/protocol/client_server.h"

#include "client_api/protocol/result_values.h"
#include "platform/fault.h"
#include "platform/stage_meter.h"
#include "trading/infrastructure/tokens_enum.h"

#include <tuple>

namespace orbiton {

namespace {

// Raises event with the arguments of a braced tuple, whose elements are read left to right.
template <typename... Args, typename... Values>
void raiseWith(const platform::Event<Args...> &event, std::tuple<Values...> &&arguments)
{
    // The tuple is fully built before std::apply runs, so a read that throws stops before raise,
    // and listeners get every argument or no call at all.
    std::apply([&event](auto &...a) { event.raise(a...); }, arguments);
}

} // namespace

// Names the event for each request answered by rows, and nullptr for the rest. Both handlers rely
// on it: MultiRowsResultsreceived raises what it returns, and OneRowResultreceived treats a
// non-null result as a mismatch. The four delivery-item tokens share one event.
const CClientServer::RowsEvent *CClientServer::RowsEventOf(qint16 token) const
{
    switch (token) {
    case kestro::GET_ALL_SYMBOLS_TOKEN: return &SymbolsRecieved;
    case kestro::GET_ACCOUNTS2_TOKEN: return &AccountsRecieved;
    case kestro::GET_CLIENTS_TOKEN: return &ClientsRecieved;
    case kestro::GET_FLOATING_STATUS_TOKEN: return &FloatingStatusRecieved;
    case kestro::GETOPENPOS_TOKEN: return &OpenPositionsRecieved;
    case kestro::GET_ACCOUNT_HISTORY_TOKEN: return &AccountHistoryRecieved;
    case kestro::GET_PENDING_ORDERS_TOKEN: return &PendingOrdersRecieved;
    case kestro::GET_ALL_DEALERS_TOKEN: return &DealersRecieved;
    case kestro::GET_DELIVERY_ITEMS_TOKEN:
    case kestro::NEW_DELIVERY_ITEM_TOKEN:
    case kestro::UPDATE_DELIVERY_ITEM_TOKEN:
    case kestro::DELETE_DELIVERY_ITEM_TOKEN: return &DeliveryItemsRecieved;
    default: return nullptr;
    }
}

// Dispatch goes in three steps: a row event if RowsEventOf names one, then the empty summaries
// answer, then the mismatch check. An empty rows answer to any other token falls through all three
// and raises nothing.
void CClientServer::MultiRowsResultsreceived(qint16 CallerToken, bool NoRows, const qdc::ResultRows &DataArray,
                                             qint32 Results, qint16 Parameters)
{
    const platform::StageScope stage(platform::StageMeter::Model);
    if (const RowsEvent *event = RowsEventOf(CallerToken)) {
        // Listeners get the rows as received with NoRows, the result count and the parameter
        // count, but not the token.
        event->raise(NoRows, DataArray, Results, Parameters);
        return;
    }
    // A filled summaries answer goes through OneRowResultreceived; only the empty rows answer is
    // handled here.
    if (NoRows && CallerToken == kestro::GET_SUMMARIES_TOKEN) {
        SummariesNoRowsReceived.raise();
        return;
    }
    // Rows for a request answered by one row: the answers are out of step with the requests.
    if (!NoRows && CallerToken != kestro::START_MARKET_TOKEN && HasThisToken(CallerToken))
        throw platform::Fault(platform::FaultKind::TypeMismatch,
                              QStringLiteral("%1 rows answer request %2, which expects one row")
                                  .arg(Results)
                                  .arg(CallerToken));
}

void CClientServer::OneRowResultreceived(qint16 CallerToken, qint16 Parameters, const QStringList &ParamVals)
{
    const platform::StageScope stage(platform::StageMeter::Model);
    Q_UNUSED(Parameters); // the list knows its length
    // One row for a request answered by rows: an answer no request asked for has been taken
    // for this one, and every later answer would be taken for the wrong request.
    if (RowsEventOf(CallerToken))
        throw platform::Fault(platform::FaultKind::TypeMismatch,
                              QStringLiteral("A one-row answer to request %1, which expects rows").arg(CallerToken));
    // Values are numbered from 1: the variables case checks for three values before reading values
    // 1 to 3.
    ResultValues v(ParamVals);
    switch (CallerToken) {
    case kestro::TRANSFER_CLIENT_TOKEN:
        raiseWith(TransferResultRecieved, std::tuple{v.int32(1)});
        break;
    case kestro::GET_PRIVS_TOKEN:
        raiseWith(PrivsRecieved, std::tuple{v.text(1), v.int32(2)});
        break;
    case kestro::DLR_ACCEPT_MARKET_ORDER_TOKEN:
        raiseWith(AcceptResultReceived, std::tuple{v.int32(1), v.int32(2)});
        break;
    case kestro::DLR_CHANGE_MARKET_ORDER_TOKEN:
        // Only value 2 is read; value 1 is skipped.
        raiseWith(ChangeResultReceived, std::tuple{v.int32(2)});
        break;
    case kestro::DLR_REJECT_MARKET_ORDER_TOKEN:
        raiseWith(RejectResultReceived, std::tuple{v.int32(1), v.int32(2)});
        break;
    case kestro::GET_SUMMARIES_TOKEN:
        // Value 1 is read as int16 and the seven after it as numbers.
        raiseWith(SummariesResultReceived, std::tuple{v.int16(1), v.number(2), v.number(3), v.number(4), v.number(5),
                                                      v.number(6), v.number(7), v.number(8)});
        break;
    case kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN:
        // Values 6 and 7 go through strictFlag, while the variables case reads its value 7 through
        // isOne.
        raiseWith(CompDataReceived, std::tuple{v.int32(1), v.int32(2), v.int32(3), v.number(4), v.text(5),
                                               v.strictFlag(6), v.strictFlag(7), v.text(8)});
        break;
    case kestro::GET_VARIABLES_TOKEN:
        // Servers send three, four, six or more values: the first three are required, the
        // ones a server leaves out read as empty.
        if (ParamVals.size() < 3)
            throw platform::Fault(platform::FaultKind::Subscript,
                                  QStringLiteral("The variables answer holds %1 values, at least 3 expected")
                                      .arg(ParamVals.size()));
        // Pads the values to eight, so a four-value answer still reaches the event, with values 5
        // to 8 read from the padding.
        v.extendTo(8);
        // The event takes value 2 first and value 1 third, not in answer order.
        raiseWith(VariablesRecieved, std::tuple{v.text(2), v.text(3), v.text(1), v.number(4), v.int16(5), v.int32(6),
                                                v.isOne(7), v.text(8)});
        break;
    case kestro::CHAT_ON_TOKEN:
        // The chat cases read none of the answer's values; the event says only which of the two
        // requests was answered.
        SwitchChatResultRecieved.raise(true);
        break;
    case kestro::CHAT_OFF_TOKEN:
        SwitchChatResultRecieved.raise(false);
        break;
    case kestro::NEW_ORDER_TOKEN:
        raiseWith(NewOrderResultRecieved, std::tuple{v.int32(1), v.int16(2), v.text(3), v.number(4), v.side(5),
                                                     v.number(6), v.int32(7), v.text(8)});
        break;
    case kestro::ACCEPT_ORDER_TOKEN:
        raiseWith(AcceptOrderResultRecieved,
                  std::tuple{v.int32(1), v.int32(2), v.number(3), v.text(4), v.side(5), v.number(6), v.int32(7),
                             v.text(8), v.int32(9), v.int32(10), v.int32(11)});
        break;
    case kestro::REJECT_ORDER_TOKEN:
        raiseWith(RejectOrderResultRecieved, std::tuple{v.int32(1)});
        break;
    case kestro::TIMER_EXPIRED_TOKEN:
        raiseWith(TimerExpiredResultRecieved, std::tuple{v.int32(1)});
        break;
    case kestro::CLOSE_POS_ORDER_TOKEN:
        raiseWith(CloseOrderResultRecieved,
                  std::tuple{v.text(1), v.text(2), v.text(3), v.int32(4), v.int32(5), v.text(6), v.text(7), v.text(8),
                             v.text(9), v.text(10), v.text(11)});
        break;
    case kestro::NEW_POSITION_TOKEN:
        raiseWith(NewPosResultRecieved, std::tuple{v.text(1), v.text(2)});
        break;
    case kestro::CHANGE_SYMBOL_FACTORS_TOKEN:
        raiseWith(ChangeSymbolSettingsResultRecieved, std::tuple{v.text(1)});
        break;
    case kestro::CHANGE_CLIENT_PARAM_TOKEN:
        raiseWith(ChangeParamResultRecieved, std::tuple{v.text(1)});
        break;
    case kestro::NEW_CLIENT_TOKEN:
        raiseWith(CreateClientResultRecieved, std::tuple{v.int32(1), v.text(2)});
        break;
    case kestro::NEW_OFFICE_TOKEN:
        raiseWith(CreateOfficeResultRecieved, std::tuple{v.int32(1), v.text(2)});
        break;
    case kestro::NEW_OTHER_CLIENT_TOKEN:
        raiseWith(CreateGroupResultRecieved, std::tuple{v.int32(1), v.text(2)});
        break;
    case kestro::NEW_ACCOUNT_TOKEN: // value 2 is not read
        raiseWith(CreateAccountResultRecieved, std::tuple{v.int32(1), v.text(3)});
        break;
    case kestro::CLOSE_POSITION_TOKEN:
        raiseWith(ClosePosResultRecieved, std::tuple{v.int32(1), v.text(2), v.int32(3)});
        break;
    case kestro::CLOSE_HEDGE_TOKEN: // Ret, then the two tickets
        raiseWith(CloseByHedgeResultReceived, std::tuple{v.int32(1), v.int32(2), v.int32(3)});
        break;
    case kestro::NEW_LIMIT_ORDER_TOKEN:
        raiseWith(NewLimitOrderResultRecieved, std::tuple{v.int32(1), v.text(2), v.text(3)});
        break;
    case kestro::UPDATE_LIMIT_ORDER_TOKEN:
        raiseWith(UpdateLimitOrderResultRecieved, std::tuple{v.int32(1), v.text(2), v.text(3)});
        break;
    case kestro::DELETE_LIMIT_ORDER_TOKEN:
        // Unlike the new and update cases, value 1 is read as text here.
        raiseWith(DeleteLimitOrderResultRecieved, std::tuple{v.text(1), v.text(2), v.text(3)});
        break;
    case kestro::NEW_SL_TP_TOKEN:
        raiseWith(NewSLTPOrderResultRecieved, std::tuple{v.int32(1), v.text(2), v.text(3)});
        break;
    case kestro::UPDATE_SL_TP_ORDER_TOKEN:
        raiseWith(UpdateSLTPOrderResultRecieved, std::tuple{v.int32(1), v.text(2), v.text(3)});
        break;
    case kestro::DELETE_SL_TP_ORDER_TOKEN:
        // As with the limit-order delete, all three values are read as text.
        raiseWith(DeleteSLTPOrderResultRecieved, std::tuple{v.text(1), v.text(2), v.text(3)});
        break;
    case kestro::BROADCAST_SMS_TOKEN:
        raiseWith(SendSMSResultReceived, std::tuple{v.int32(1)});
        break;
    case kestro::SWITCH_ORDER_TOKEN:
        raiseWith(SwitchOrderResultReceived, std::tuple{v.int32(1), v.int32(2)});
        break;
    // Any token without a case, such as BROADCAST_MSG_TOKEN or DISCONNECT_SESSION_TOKEN, also
    // lands here and raises nothing.
    default: // START_MARKET_TOKEN
        break;
    }
}

} // namespace orbiton
