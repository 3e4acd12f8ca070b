#pragma once
// One node of the client tree (a client, an office or another group). A node owns its
// accounts, alerts, per-symbol parameters and the list of references to its children; the
// children themselves and the node belong to CClients. Parent is a non-owning back reference.

#include "trading/infrastructure/safe_object.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/symbol.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace kestro {

class CAccounts;
class CAlerts;
class CClientParam;
class CClientParams;
class CClientRefs;
class CGenerals;
class CSymbol;
class CSymbols;
struct ClientParameterArrays;

enum LiquidationTypeEnum : qint32 {
    EQUITY_LIQUIDATION = 1,
    MARGIN_LEVEL_LIQUIDATION = 2,
};

class CClient : public ISafeObject
{
public:
    CClient();
    ~CClient() override;

    // The client's parameters for a symbol, or no object.
    std::shared_ptr<CClientParam> SymbolParam(qint32 SymbolID) const;
    // Loads a client-parameter list: updates and adds objects for the symbols it names (unknown
    // symbols are skipped), then links every object to its reference symbol's object. A fault
    // stops the load; entries already applied stay. A list for a new node (ForSureAdd) with an
    // unreadable cell loses only that symbol's parameters, with one log line for it.
    void RefreshClientParams(const QString &Params, const CSymbols &Symbols,
                             const std::shared_ptr<CGenerals> &Generals, bool ForSureAdd, qint16 ClientOrServer);
    // RefreshClientParams in its two steps, for a caller that looks at the list in between.
    // Reads the list into `list` and gives the number of symbols read; the faults and the
    // reading symbol by symbol (ForSureAdd) are RefreshClientParams's.
    qint32 ReadClientParams(const QString &Params, bool ForSureAdd, ClientParameterArrays &list) const;
    // Applies the first `count` symbols of a list so read.
    void ApplyClientParams(const ClientParameterArrays &list, qint32 count, const CSymbols &Symbols, bool ForSureAdd,
                           qint16 ClientOrServer);
    // Binds alerts and parameters to a reloaded set of symbol objects.
    void RefreshSymbols(const CSymbols &Symbols);
    void InitializeParams(const CSymbols &Symbols, qint16 ClientOrServer);
    // Adds an object for the symbol, or updates the listed one (unless DontModifiy); in both
    // cases binds it to Symbol and returns it.
    std::shared_ptr<CClientParam> AddParam(const QVariant &Spread, qint16 SourcePlus, double Commission,
                                           double MaxLots, double MinLots, double LimitOff, double StopOff,
                                           qint16 PriceOffset, const std::shared_ptr<CSymbol> &Symbol,
                                           bool DontModifiy, bool ForSureAdd, qint16 ClientOrServer);

    qint32 ClientID() const { return m_clientId; }
    void setClientID(qint32 v) { m_clientId = v; }
    // The parent's id as the server gives it; null for a node without parent.
    QVariant ParentID() const { return m_parentId; }
    void setParentID(const QVariant &v) { m_parentId = v; }
    const std::shared_ptr<CAccounts> &Accounts() const { return m_accounts; }
    const std::shared_ptr<CAlerts> &Alerts() const { return m_alerts; }
    ClientTypeEnum ClientType() const { return m_clientType; }
    void setClientType(ClientTypeEnum v) { m_clientType = v; }
    const std::shared_ptr<CClientRefs> &ChildrenClients() const { return m_childrenClients; }
    std::shared_ptr<CClient> Parent() const;
    void setParent(const std::shared_ptr<CClient> &v) { m_parent = v; }
    bool EnableInterest() const { return m_enableInterest; }
    void setEnableInterest(bool v) { m_enableInterest = v; }
    double LiquidationPoint() const { return m_liquidationPoint; }
    void setLiquidationPoint(double v) { m_liquidationPoint = v; }
    LiquidationTypeEnum LiquidationType() const { return m_liquidationType; }
    void setLiquidationType(LiquidationTypeEnum v) { m_liquidationType = v; }
    QString FirstName() const { return m_firstName; }
    void setFirstName(const QString &v) { m_firstName = v; }
    QString SecondName() const { return m_secondName; }
    void setSecondName(const QString &v) { m_secondName = v; }
    QString ThirdName() const { return m_thirdName; }
    void setThirdName(const QString &v) { m_thirdName = v; }
    QString LastName() const { return m_lastName; }
    void setLastName(const QString &v) { m_lastName = v; }
    // FirstName, then each further part that is not empty after one blank.
    QString FullName() const;
    const std::shared_ptr<CClientParams> &Params() const { return m_params; }
    QString Username() const { return m_username; }
    void setUsername(const QString &v) { m_username = v; }
    CommCalcTypeEnum CommCalcType() const { return m_commCalcType; }
    void setCommCalcType(CommCalcTypeEnum v) { m_commCalcType = v; }
    bool ParamsLoaded() const { return m_paramsLoaded; }
    void setParamsLoaded(bool v) { m_paramsLoaded = v; }

    // Tears down accounts, alerts, the children list and the parameters, drops the parent.
    void Deallocate() override;
    // True once the release step has run: the node has left the tree for good.
    bool isReleased() const { return m_released; }

private:
    // Reads a parameter list one symbol (nine cells) at a time into `out`, logging and leaving
    // out every symbol with a cell that cannot be read; gives the number of symbols read.
    qint32 readParamsBySymbol(const QString &Params, ClientParameterArrays &out) const;

    qint32 m_clientId = 0;
    QVariant m_parentId;
    std::shared_ptr<CAccounts> m_accounts;
    std::weak_ptr<CClient> m_parent;
    std::shared_ptr<CClientRefs> m_childrenClients;
    ClientTypeEnum m_clientType = ClientTypeEnum(0);
    std::shared_ptr<CAlerts> m_alerts;
    bool m_enableInterest = false;
    double m_liquidationPoint = 0;
    LiquidationTypeEnum m_liquidationType = LiquidationTypeEnum(0);
    QString m_firstName;
    QString m_secondName;
    QString m_thirdName;
    QString m_lastName;
    QString m_username;
    CommCalcTypeEnum m_commCalcType = CommCalcTypeEnum(0);
    bool m_paramsLoaded = false;
    std::shared_ptr<CClientParams> m_params;
    bool m_released = false;
};

} // namespace kestro
