#pragma once
// Server-wide settings that the server sends once after login as one comma list (the first
// parameter of the GET_VARIABLES_TOKEN reply).

#include "trading/infrastructure/safe_object.h"

#include <QString>

namespace kestro {

class CGlobalVar : public ISafeObject
{
public:
    // Values, numbered from 0: MultiSessionsAllowed, (ignored), PriceChangedTimer,
    // ValidLotsLocation, CustumizeTradeMsg, ClientConnectTimer, ClientTimeoutTimer,
    // WebSecurityID, ServerGMT; later values are ignored. Numbers are read as leading numbers
    // and booleans are true when the number is exactly 1. A missing value or a number too large
    // for its field ends the reading there, silently: the fields before it keep their new
    // values and the rest their old ones.
    void SetValues(const QString &StrVals);

    bool MultiSessionsAllowed() const { return m_multiSessionsAllowed; }
    void SetMultiSessionsAllowed(bool value) { m_multiSessionsAllowed = value; }
    qint16 PriceChangedTimer() const { return m_priceChangedTimer; }
    void SetPriceChangedTimer(qint16 value) { m_priceChangedTimer = value; }
    qint16 ValidLotsLocation() const { return m_validLotsLocation; }
    void SetValidLotsLocation(qint16 value) { m_validLotsLocation = value; }
    bool CustumizeTradeMsg() const { return m_custumizeTradeMsg; }
    void SetCustumizeTradeMsg(bool value) { m_custumizeTradeMsg = value; }
    QString FirstWhiteLabeledOffice() const { return m_firstWhiteLabeledOffice; }
    void SetFirstWhiteLabeledOffice(const QString &value) { m_firstWhiteLabeledOffice = value; }
    qint32 DealerTreePriv() const { return m_dealerTreePriv; }
    void SetDealerTreePriv(qint32 value) { m_dealerTreePriv = value; }
    qint32 ClientConnectTimer() const { return m_clientConnectTimer; }
    void SetClientConnectTimer(qint32 value) { m_clientConnectTimer = value; }
    qint32 ClientTimeoutTimer() const { return m_clientTimeoutTimer; }
    void SetClientTimeoutTimer(qint32 value) { m_clientTimeoutTimer = value; }
    // 1 / 10^ValidLotsLocation: the smallest lot step.
    double DefaultLots() const;
    QString WebSecurityID() const { return m_webSecurityID; }
    void SetWebSecurityID(const QString &value) { m_webSecurityID = value; }
    // Hours from GMT.
    double ServerGMT() const { return m_serverGMT; }

    // Holds no objects.
    void Deallocate() override {}

private:
    bool m_multiSessionsAllowed = false;
    qint16 m_priceChangedTimer = 0;
    qint16 m_validLotsLocation = 0;
    bool m_custumizeTradeMsg = false;
    QString m_firstWhiteLabeledOffice;
    qint32 m_dealerTreePriv = 0;
    qint32 m_clientConnectTimer = 0;
    qint32 m_clientTimeoutTimer = 0;
    QString m_webSecurityID;
    double m_serverGMT = 0;
};

} // namespace kestro
