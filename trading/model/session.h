#pragma once
// What a server keeps for one connected user: who the user is, the user's connection, a receive
// buffer that reassembles the connection's messages, the privilege table and session flags.

#include "trading/infrastructure/trading_enums.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class ISocketConnection;
}

namespace kestro {

class CDataProtocol;
class CSecurity;

class CSession
{
public:
    CSession();
    ~CSession();
    CSession(const CSession &) = delete;
    CSession &operator=(const CSession &) = delete;

    bool NoResponse() const { return m_noResponse; }
    void setNoResponse(bool v) { m_noResponse = v; }
    const std::shared_ptr<platform::ISocketConnection> &Child() const { return m_child; }
    void setChild(std::shared_ptr<platform::ISocketConnection> v) { m_child = std::move(v); }
    QString LogonTime() const { return m_logonTime; }
    void setLogonTime(const QString &v) { m_logonTime = v; }
    QString LogoutTime() const { return m_logoutTime; }
    void setLogoutTime(const QString &v) { m_logoutTime = v; }
    UserTypeEnum UserType() const { return m_userType; }
    void setUserType(UserTypeEnum v) { m_userType = v; }
    QString Terminal() const { return m_terminal; }
    void setTerminal(const QString &v) { m_terminal = v; }
    QString IP() const { return m_ip; }
    void setIP(const QString &v) { m_ip = v; }
    qint32 UserID() const { return m_userId; }
    void setUserID(qint32 v) { m_userId = v; }
    qint32 CurrentAccount() const { return m_currentAccount; }
    void setCurrentAccount(qint32 v) { m_currentAccount = v; }
    qint32 DBSID() const { return m_dbsid; }
    void setDBSID(qint32 v) { m_dbsid = v; }
    qint32 sid() const { return m_sid; }
    void setSid(qint32 v) { m_sid = v; }
    QString UserFirstName() const { return m_userFirstName; }
    void setUserFirstName(const QString &v) { m_userFirstName = v; }
    QString UserSecondName() const { return m_userSecondName; }
    void setUserSecondName(const QString &v) { m_userSecondName = v; }
    QString UserThirdName() const { return m_userThirdName; }
    void setUserThirdName(const QString &v) { m_userThirdName = v; }
    QString UserLastName() const { return m_userLastName; }
    void setUserLastName(const QString &v) { m_userLastName = v; }
    // The four parts joined by single blanks, empty parts included.
    QString UserFullName() const;
    ClientTypeEnum ClientType() const { return m_clientType; }
    void setClientType(ClientTypeEnum v) { m_clientType = v; }
    bool ReadyForOrders() const { return m_readyForOrders; }
    void setReadyForOrders(bool v) { m_readyForOrders = v; }
    // Comma list of the symbol ids the user may trade.
    QString SymbolsPriv() const { return m_symbolsPriv; }
    void setSymbolsPriv(const QString &v) { m_symbolsPriv = v; }
    // Appends the id to SymbolsPriv (repeats are kept).
    void AddSymbolPriv(qint32 SymbolID);
    qint32 StartWithPriv() const { return m_startWithPriv; }
    void setStartWithPriv(qint32 v) { m_startWithPriv = v; }
    bool MarketStarted() const { return m_marketStarted; }
    void setMarketStarted(bool v) { m_marketStarted = v; }
    QString Username() const { return m_username; }
    void setUsername(const QString &v) { m_username = v; }
    bool APILogin() const { return m_apiLogin; }
    void setAPILogin(bool v) { m_apiLogin = v; }
    const std::shared_ptr<CSecurity> &Security() const { return m_security; }
    // Adds the received text to this connection's buffer and puts the complete messages in
    // Rows as the framing's SplitBuffer does; returns their number. An incomplete tail waits
    // for the next call.
    qint32 SplitBuffer(const QString &RecievedBuffer, QStringList &Rows);
    qint32 SelectedClientID() const { return m_selectedClientId; }
    void setSelectedClientID(qint32 v) { m_selectedClientId = v; }

private:
    bool m_noResponse = false;
    std::shared_ptr<platform::ISocketConnection> m_child;
    QString m_logonTime;
    QString m_logoutTime;
    UserTypeEnum m_userType = UserTypeEnum(0);
    QString m_terminal;
    QString m_ip;
    qint32 m_userId = 0;
    qint32 m_currentAccount = 0;
    qint32 m_dbsid = 0;
    qint32 m_sid = 0;
    QString m_userFirstName;
    QString m_userSecondName;
    QString m_userThirdName;
    QString m_userLastName;
    ClientTypeEnum m_clientType = ClientTypeEnum(0);
    bool m_readyForOrders = false;
    QString m_symbolsPriv;
    qint32 m_startWithPriv = 0;
    bool m_marketStarted = false;
    QString m_username;
    bool m_apiLogin = false;
    std::shared_ptr<CSecurity> m_security;
    std::unique_ptr<CDataProtocol> m_protocol;
    qint32 m_selectedClientId = -1;
};

} // namespace kestro
