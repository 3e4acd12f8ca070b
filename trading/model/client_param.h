#pragma once
// A client's trading conditions for one symbol: spread settings, commission, lot limits and
// offsets. Every client price of the system is asked from such an object, which passes the
// client's own spread values to its symbol.
//
// CClientParam is the interface every caller uses; on its own it is an empty placeholder that
// reads 0 and ignores writes. CClientParamCl keeps every value; CClientParamSvr keeps only what
// a server needs (its lot limits and offsets read 0).

#include "trading/model/keyed_set.h"
#include "trading/infrastructure/trading_enums.h"

#include <QVariant>

#include <optional>

namespace kestro {

class CSymbol;

// Kinds of node parameters, as put into the request that changes one.
enum ParamTypeEnum : qint32 {
    SpreadType = 1,
    LimitOffsetType = 2,
    StopOffsetType = 3,
    InitialMarginReqType = 4,
    MaintenanceMarginReqType = 5,
    VisibleType = 6,
    CommissionType = 7,
    MaxLotsType = 8,
    MinLotsType = 9,
    AutoBrokerIfLessType = 10,
    MReqTypeType = 11,
    SpreadSourcePlusType = 12,
    LimitStopAutoBrokerIfLessType = 13,
    PriceOffsetType = 14,
    AllParamsType = 55,
    EnableNewsType = 100,
    EnableInterestType = 102,
    LiquidationTypeType = 103,
    LiquidationPointType = 104,
    AccountIDPrefixType = 105,
    AccountIDPostfixType = 106,
    GMTOffsetType = 107,
    EnableHedgingType = 108,
    PrivateNewsType = 109,
    DailyStatementType = 110,
    WeeklyStatementType = 111,
    MonthlyStatementType = 112,
    SMSScheduleEnabledType = 113,
    SMSAlertEnabledType = 114,
    AutoLiquidateType = 115,
    MarginRequirementType = 116,
    CommissionCalculationType = 117,
    StatementHeaderType = 118,
    StatementFooterType = 119,
};

enum DealerParamTypeEnum : qint32 {
    HasSymbolType = 1,
    HasPrivType = 21,
    SlideNewsType = 41,
};

class CClientParam
{
public:
    virtual ~CClientParam();

    virtual double CommissionValue(double lots) const;
    virtual double ClosePriceWithSpread(OperationTypeEnum vBuySell) const;
    virtual double BidWithSpread() const;
    virtual double AskWithSpread() const;
    virtual double PriceWithSpread(OperationTypeEnum BuySell) const;

    // Null when the client has no spread of its own, else a number or numeric text.
    virtual QVariant Spread() const;
    virtual void setSpread(const QVariant &v);
    virtual qint16 SourcePlus() const;
    virtual void setSourcePlus(qint16 v);
    virtual double Commission() const;
    virtual void setCommission(double v);
    virtual double MaxLots() const;
    virtual void setMaxLots(double v);
    virtual double MinLots() const;
    virtual void setMinLots(double v);
    virtual double LimitOffset() const;
    virtual void setLimitOffset(double v);
    virtual double StopOffset() const;
    virtual void setStopOffset(double v);
    virtual std::shared_ptr<CSymbol> Symbol() const;
    virtual void setSymbol(std::shared_ptr<CSymbol> v);
    // The same client's parameters of the symbol's reference symbol; itself when the symbol is
    // its own reference. Non-owning: both live in the client's CClientParams.
    virtual std::shared_ptr<CClientParam> Parent() const;
    virtual void setParent(const std::shared_ptr<CClientParam> &v);
    virtual qint16 PriceOffset() const;
    virtual void setPriceOffset(qint16 v);

    // Symbol() and Parent() without taking a share in them, for the pricing loops: valid until
    // the parameters change. Null when not set.
    virtual const CSymbol *symbolObject() const;
    virtual const CClientParam *parentObject() const;

    // Asks the memory for what the client prices will read: these parameters and their symbol.
    // Changes nothing; ahead of a loop over many positions, so their memory waits overlap.
    virtual void prefetchPricing() const;
};

// What both stored variants keep and how they price through their symbol.
class ClientParamStore : public CClientParam, public ISafeObject
{
public:
    ~ClientParamStore() override;

    double CommissionValue(double lots) const override;
    double ClosePriceWithSpread(OperationTypeEnum vBuySell) const override;
    double BidWithSpread() const override;
    double AskWithSpread() const override;
    double PriceWithSpread(OperationTypeEnum BuySell) const override;

    QVariant Spread() const override { return m_spread; }
    // Empty text, an empty variant, null or anything not numeric is stored as null.
    void setSpread(const QVariant &v) override;
    qint16 SourcePlus() const override { return m_sourcePlus; }
    void setSourcePlus(qint16 v) override
    {
        m_sourcePlus = v;
        changed();
    }
    double Commission() const override { return m_commission; }
    void setCommission(double v) override
    {
        m_commission = v;
        changed();
    }
    std::shared_ptr<CSymbol> Symbol() const override { return m_symbol; }
    void setSymbol(std::shared_ptr<CSymbol> v) override
    {
        m_symbol = std::move(v);
        changed();
    }
    std::shared_ptr<CClientParam> Parent() const override { return m_parent.lock(); }
    void setParent(const std::shared_ptr<CClientParam> &v) override
    {
        m_parent = v;
        m_parentObject = v.get();
        changed();
    }
    qint16 PriceOffset() const override { return m_priceOffset; }
    void setPriceOffset(qint16 v) override
    {
        m_priceOffset = v;
        changed();
    }
    const CSymbol *symbolObject() const override { return m_symbol.get(); }
    const CClientParam *parentObject() const override { return m_parent.expired() ? nullptr : m_parentObject; }

    // Drops the symbol and the parent; the numbers stay.
    void Deallocate() override;

    void prefetchPricing() const override;

    // The count of changes of the set that holds these parameters: every change of what they
    // price with adds to it.
    void countChangesIn(std::shared_ptr<quint64> counter) { m_setChanges = std::move(counter); }

private:
    const CSymbol &symbol() const;
    void changed()
    {
        if (m_setChanges)
            ++*m_setChanges;
    }
    // Prices through pricedWithPips(symbol, spread number) when the spread's number was read
    // when it was set, else through pricedWithVariant(symbol, spread variant).
    template <typename WithPips, typename WithVariant>
    double priced(WithPips pricedWithPips, WithVariant pricedWithVariant) const;

    // What the client prices read comes first; the spread as given, read only when its number
    // could not be, comes last.
    // The spread's number, read once when it is set (no value for Null); m_spreadRead is false
    // when the stored value could not be read, so the prices read it and fault as they did.
    std::optional<double> m_spreadPips;
    bool m_spreadRead = true;
    qint16 m_sourcePlus = 0;
    qint16 m_priceOffset = 0;
    double m_commission = 0;
    std::shared_ptr<CSymbol> m_symbol;
    const CClientParam *m_parentObject = nullptr; // what m_parent points at while it lives
    std::weak_ptr<CClientParam> m_parent;
    QVariant m_spread;
    std::shared_ptr<quint64> m_setChanges;
};

class CClientParamCl : public ClientParamStore
{
public:
    double MaxLots() const override { return m_maxLots; }
    void setMaxLots(double v) override { m_maxLots = v; }
    double MinLots() const override { return m_minLots; }
    void setMinLots(double v) override { m_minLots = v; }
    double LimitOffset() const override { return m_limitOffset; }
    void setLimitOffset(double v) override { m_limitOffset = v; }
    double StopOffset() const override { return m_stopOffset; }
    void setStopOffset(double v) override { m_stopOffset = v; }

private:
    double m_maxLots = 0;
    double m_minLots = 0;
    double m_limitOffset = 0;
    double m_stopOffset = 0;
};

class CClientParamSvr : public ClientParamStore
{
};

// v at the display precision of the parameter's symbol (the number its price format shows).
// Raises an Object fault when there is no parameter object or it has no symbol.
double displayPrecisionPrice(const CClientParam *param, double v);

// One client's parameter objects, one per symbol, keyed by symbol id.
class CClientParams : public KeyedSet<CClientParam, OnRemove::Release>, public ISafeObject
{
public:
    ~CClientParams() override;

    // Points every object's Parent at this set's object of its symbol's reference symbol
    // (no object when none is listed).
    void SetParamsRefParams();
    // A CClientParamCl when ClientOrServer is 1, else a CClientParamSvr. No object, and the set
    // unchanged, when the symbol is already listed or there is no symbol.
    std::shared_ptr<CClientParam> Add(const QVariant &Spread, qint16 SourcePlus, double Commission, double MaxLots,
                                      double MinLots, double LimitOffset, double StopOffset, qint16 PriceOffset,
                                      const std::shared_ptr<CSymbol> &Symbol, qint16 ClientOrServer);
    std::shared_ptr<CClientParam> ItemByIndex(const QString &key) const { return Item(key); }
    std::shared_ptr<CClientParam> ItemByIndex(int position) const { return Item(position); }
    // A missing key or position does nothing.
    void Remove(const QString &key)
    {
        noteChange();
        KeyedSet::Remove(key);
    }
    void Remove(int position)
    {
        noteChange();
        KeyedSet::Remove(position);
    }

    // Counts the changes of the set and of its objects' values (each object it added counts
    // its own): what was computed from them holds while the count stays.
    quint64 Changes() const { return *m_changes; }
    void noteChange() { ++*m_changes; }

    void Deallocate() override
    {
        noteChange();
        releaseAll(m_items);
    }

private:
    std::shared_ptr<quint64> m_changes = std::make_shared<quint64>(0);
};

} // namespace kestro
