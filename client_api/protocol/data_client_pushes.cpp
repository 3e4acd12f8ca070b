// Server pushes: each token's parameters become one typed event of the data client. Numbers are
// read leniently (the number a text starts with); a push with fewer parameters than its decoder
// reads, or a number out of its type's range, faults back to the session.

#include "client_api/protocol/data_client.h"

#include "client_api/protocol/online_sessions.h"
#include "client_api/protocol/result_values.h"
#include "client_api/protocol/security.h"
#include "platform/fault.h"
#include "platform/host_names.h"
#include "platform/numbers.h"
#include "platform/stage_meter.h"
#include "trading/infrastructure/process.h"
#include "trading/infrastructure/tokens_enum.h"

#include <exception>

namespace orbiton {

namespace {

// A session record from a pushed session message (parameters 1 to 7 and 9).
std::shared_ptr<COnlineSession> sessionRecord(const ResultValues &v)
{
    // Fields are assigned by parameter position, not in field order: 1 is the session id, 2 the
    // login time, 3 the username, 4 the name, 5 the address, 6 the user type and 7 the user id.
    auto session = std::make_shared<COnlineSession>();
    session->SID = v.int32(1);
    session->LoginTime = v.text(2);
    session->UserType = v.int32(6);
    session->UserID = v.int32(7);
    session->Username = v.text(3);
    session->Name = v.text(4);
    session->IP = v.text(5);
    // The API-login flag comes from parameter 9 through isOne, while the session-list answer reads
    // its flag from cell 8 with strictFlag.
    session->APILogin = v.isOne(9);
    return session;
}

} // namespace

// The raw number is cast to PrivsEnum unchecked. Both session push handlers ask this first, so a
// data client without SecurityRef faults on those pushes and does not drop them.
bool CDataClient::UserHasPriv(qint32 priv) const
{
    if (!SecurityRef)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("The data client has no privilege table"));
    return SecurityRef->UserHasPriv(PrivsEnum(priv));
}

void CDataClient::OnPush(qint16 vToken, const QStringList &ParameterValues)
{
    // The scope object lives to the end of the method, so the decoding and every listener raised
    // below run under the model stage.
    const platform::StageScope stage(platform::StageMeter::Model);
    // The list is wrapped once, and each case reads its own 1-based positions from it. A token's
    // push must carry at least as many parameters as its case reads.
    const ResultValues v = ResultValues::exact(ParameterValues);
    switch (vToken) {
    case kestro::MARKET_DATA_TOKEN:
        // Price texts take a detour so that the price text owner gets each one before the
        // ReceivePrices slots.
        HandOutPrices(v.text(1));
        break;
    case kestro::NEW_HIGH_LOW_TOKEN:
        ReceiveHighLowPrices.raise(v.text(1));
        break;
    case kestro::NEW_OPEN_POSITION_TOKEN:
        NewOpenPosMsg.raise(v.int32(1), v.int32(2), v.text(3));
        break;
    case kestro::DELETE_OPEN_POSITION_TOKEN:
        DeleteOpenPosMsg.raise(v.int32(1), v.int32(2), v.int32(3), v.text(4), v.text(5));
        break;
    case kestro::UPDATE_OPEN_POSITION_TOKEN:
        UpdateOpenPosMsg.raise(v.int32(1), v.int32(2), v.int32(3), v.text(4), v.text(5), v.text(6));
        break;
    case kestro::DELETE_POS_LIQ_TOKEN:
        DeleteClosePosMsg.raise(v.int32(1), v.int32(2), v.int32(3), v.int32(4), v.text(5), v.text(6));
        break;
    case kestro::CLOSE_OPEN_POSITION_TOKEN:
        CloseOpenPosMsg.raise(v.int32(1), v.int32(2), v.int32(3), v.int32(4), v.text(5), v.text(6), v.text(7));
        break;
    case kestro::MARKET_ORDER_TOKEN: // parameters 17 and 18 are not read
        // Parameter 15 is the only whole number and 16 the only real. Every other parameter passes
        // on as text.
        NewChatOrder.raise(v.text(1), v.text(2), v.text(3), v.text(4), v.text(5), v.text(6), v.text(7), v.text(8),
                           v.text(9), v.text(10), v.text(11), v.text(12), v.text(13), v.text(14), v.int32(15),
                           v.number(16), v.text(19));
        break;
    case kestro::CLIENT_PARAMETERS_TOKEN:
        ClientParametersChanged.raise(v.int32(1), v.text(2));
        break;
    case kestro::SUMMARIES_CHANGED_TOKEN:
        // Parameters 3 to 9 are read leniently as reals, but the closing flag goes through
        // strictFlag.
        SummariesMsg.raise(v.int32(1), v.int32(2), v.number(3), v.number(4), v.number(5), v.number(6), v.number(7),
                           v.number(8), v.number(9), v.strictFlag(10));
        break;
    case kestro::ORDER_AUDIT_TOKEN: {
        // The whole audit row arrives as one text in parameter 1. The splitter writes into these
        // sixteen preset cells.
        QStringList c(16);
        m_auditSplitter->SplitOrderAuditRow(v.text(1), c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9],
                                            c[10], c[11], c[12], c[13], c[14], c[15]);
        // The cells are wrapped like a push, so cell k reads c[k-1]. For example, cell.side(15)
        // reads c[14] and cell.text(16) reads c[15].
        const ResultValues cell = ResultValues::exact(c);
        // Cell 3 becomes an order type, cell 5 is narrowed to 16 bits and cell 15 is read as a
        // side.
        OrderStatusChanged.raise(cell.int32(1), cell.int32(2), kestro::OrdersTypeEnum(cell.int32(3)), cell.int32(4),
                                 cell.int16(5), cell.int32(6), cell.int32(7), cell.text(8), cell.number(9),
                                 cell.number(10), cell.number(11), cell.int32(12), cell.number(13), cell.number(14),
                                 cell.side(15), cell.text(16));
        break;
    }
    case kestro::NEW_PENDING_ORDER_TOKEN:
        NewPendingOrderMsg.raise(v.int32(1), v.int32(2), v.text(3));
        break;
    case kestro::DELETE_PENDING_ORDER_TOKEN:
        DeletePendingOrderMsg.raise(v.int32(1), v.int32(2), v.int32(3));
        break;
    case kestro::TRANS_LOG_TOKEN:
        // This is the widest decoder, with 22 parameters. Positions 4, 5, 6 and 9 are read as
        // 16-bit numbers and 17 as a side.
        TransactionLogMsg.raise(v.int32(1), v.int32(2), v.int32(3), v.int16(4), v.int16(5), v.int16(6), v.text(7),
                                v.number(8), v.int16(9), v.int32(10), v.text(11), v.number(12), v.number(13),
                                v.number(14), v.number(15), v.int32(16), v.side(17), v.int32(18), v.text(19),
                                v.int32(20), v.number(21), v.number(22));
        break;
    case kestro::SESSION_LOGGED_OFF_TOKEN:
        // The session handlers take the raw list and wrap it themselves, so the logged-on
        // handler's try block also covers the decoding.
        OnSessionLoggedOff(ParameterValues);
        break;
    case kestro::SESSION_LOGGED_ON_TOKEN:
        OnSessionLoggedOn(ParameterValues);
        break;
    case kestro::KILL_ORDER_TOKEN:
        KillOrder.raise(v.int32(1));
        break;
    case kestro::ROUT_SERVER_TOKEN:
        OnRouteServer(ParameterValues);
        break;
    default: // no decoder: dropped
        break;
    }
}

void CDataClient::HandOutPrices(const QString &PriceS)
{
    if (m_priceTextOwner) {
        // Without other slots (as under an API object) the owner's call is the whole delivery.
        if (!ReceivePrices.hasSlots()) {
            // With no other slots, nothing after this call touches the data client, so there is no
            // lifetime check.
            m_priceTextOwner->ownPriceText(PriceS);
            return;
        }
        // This weak copy of the lifetime token is taken before the owner's call. If it has expired
        // afterwards, the method returns without touching ReceivePrices.
        const std::weak_ptr<int> alive = m_lifetime;
        m_priceTextOwner->ownPriceText(PriceS);
        if (alive.expired())
            return;
    }
    // With no owner set, the slots of ReceivePrices are the only delivery.
    ReceivePrices.raise(PriceS);
}

void CDataClient::OnSessionLoggedOff(const QStringList &p)
{
    // Without the connected-sessions privilege, the push changes nothing and raises nothing.
    if (!UserHasPriv(ConnectedSessionsScreenPriv))
        return;
    const auto session = sessionRecord(ResultValues::exact(p));
    // Dealer sessions also need the online-dealers privilege. Without it, any record kept under
    // that SID stays in the collection.
    if (session->UserType == kestro::DEALER_USER_TYPE && !UserHasPriv(ShowOnlineDealersPriv))
        return;
    // Removal uses only this record's SID, so its other fields need not match the stored record.
    // Listeners get the record built from the push.
    Sessions().RemoveSession(*session);
    SessionLoggedOff.raise(session);
}

void CDataClient::OnSessionLoggedOn(const QStringList &p)
{
    // The one decoder that traps its own failures, whatever they are (a listener's included): a
    // malformed push is dropped without a trace.
    try {
        if (!UserHasPriv(ConnectedSessionsScreenPriv))
            return;
        const ResultValues v = ResultValues::exact(p);
        // Unlike logging off, logging on neither checks the dealer privilege nor adds the record
        // to Sessions(). It only reaches the listeners.
        const auto session = sessionRecord(v);
        // Parameter 10 is read only here, on top of the shared session layout.
        session->DealerPriv = v.int32(10);
        SessionLoggedON.raise(session);
    } catch (const std::exception &) {
    }
}

void CDataClient::OnRouteServer(const QStringList &p)
{
    const QString newIP = ResultValues::exact(p).text(1);
    // The server would choose where the stored credentials go: only a host name or an address
    // is followed; anything else leaves the session as it is.
    if (!platform::isHostOrAddress(newIP.trimmed()))
        return;
    // The old address is read before it is replaced, so ServerRouted gets both. Listeners run
    // while the old address is still set.
    const QString oldIP = m_oQDClient->ServerAddress();
    ServerRouted.raise(oldIP, newIP);
    m_oQDClient->SetServerAddress(newIP);
    // Routing back to the first connection's address ends in a disconnect and
    // InvalidUsernamePassword, and any other address gets a new Login. Spaces around either side
    // are ignored: a first address with a trailing space still matches the same address routed
    // without it.
    if (m_oQDClient->ServerAddress().trimmed() == m_firstIP.trimmed()) {
        m_oQDClient->Disconnect(false);
        InvalidUsernamePassword.raise();
    } else {
        m_oQDClient->Login();
    }
}

} // namespace orbiton
