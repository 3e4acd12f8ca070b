#pragma once
// One tradable instrument (or group heading) of a session's symbol table: identity, last quotes,
// pip arithmetic and price text, spreads and client prices, deal profit, and the flags the
// server sends with the symbol list.
//
// Prices are kept at the symbol's display precision: every price setter stores the number that
// FormatPrice shows for the value. Derived quotes and client prices are computed on every read.
// Sides are plain numbers (OperationTypeEnum values): only 1 is tested, every other value is the
// other side.

#include "trading/infrastructure/safe_object.h"
#include "trading/model/price_format.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {
class Clock;
}

namespace kestro {

class CCurAccount;
class CSymbolTradingTimes;

// 32-bit enumerations: any value the server sends is a valid value.
enum SymbolTypeEnum : qint32 { symbol_type = 1, Group_Type = 2 };
enum SpreadCalTypeEnum : qint32 { FromBidSpread = 1, FromAvgSpread = 2 };
enum HighLowComputeTypeEnum : qint32 { FromBid = 1, FromAsk = 2 };
enum MarketOrderTypeEnum : qint32 { AtPriceMO = 1, AtMarketMO = 2 };
enum CommCalcTypeEnum : qint32 { ON_OPEN_TYPE = 1, ON_CLOSE_TYPE = 2 };

class CSymbol : public ISafeObject
{
    // What the client prices and the deal profit read, kept together at the front of the object:
    // the price road reads them for every open position of every account it refreshes, and one
    // or two cache lines per symbol then hold all it needs.
    qint32 m_id = 0;
    SpreadCalTypeEnum m_spreadType = FromBidSpread;
    PipPrecision m_pipPrecision{0}; // follows m_pipLocation
    double m_bid = 1.0;
    double m_ask = 1.0;
    double m_factor = 0;
    qint16 m_priceCase = 0;
    qint16 m_refPriceCase = 0;
    qint16 m_spreadOffset = 0;
    qint16 m_priceOffset = 0;
    bool m_released = false;
    // Counts the changes of the quotes and of everything else the client prices and the deal
    // profit read: a figure computed from the symbol holds while the count stays.
    quint64 m_pricingChanges = 0;

public:
    // Asks the memory for the fields the client prices read, ahead of a loop that reads them.
    void prefetchPricing() const
    {
        __builtin_prefetch(&m_id);
        __builtin_prefetch(&m_released);
    }

    // clock: the local clock for the stale-quote check, the date of the last quote and the
    // trading times; none means the system clock.
    explicit CSymbol(std::shared_ptr<const platform::Clock> clock = {});
    ~CSymbol() override;
    CSymbol(const CSymbol &) = delete;
    CSymbol &operator=(const CSymbol &) = delete;

    // Lets go of the trading times and of every reference; a second run does nothing.
    void Deallocate() override;
    // True once the release step has run: the symbol has left its collection for good.
    bool isReleased() const { return m_released; }

    // The reference symbol (owned by the collection, so held weakly) and the four slots of the
    // client API (Ref1 holds the symbol's reverse index). The accessors below read and write
    // these same fields.
    std::weak_ptr<CSymbol> m_oRefSymbol;
    std::shared_ptr<CCurAccount> m_oRef1;
    std::shared_ptr<void> m_oRef2;
    std::shared_ptr<void> m_oRef3;
    std::shared_ptr<void> m_oRef4;
    std::shared_ptr<CSymbolTradingTimes> SymbolTradingTimes;

    // --- pips and price text ---
    double Pips(double vPips) const { return m_pipPrecision.pips(vPips); }
    double PipsFormula(double vPips, qint16 vPipLoc) const;
    QString FormatPrice(const QVariant &Price) const;
    QString FormatPrice(double Price) const;
    QString FormatPriceFormula(const QVariant &Price, qint16 vPipLoc) const;
    QString AvgFormatPrice(const QVariant &Price) const;
    QString MyFormatNumber(const QVariant &vNumber, qint16 minDig, qint16 MaxDig) const;
    // The number that FormatPrice(Price) shows: what every price setter stores. Computed without
    // building the text.
    double DisplayPrice(double Price) const;

    // --- quotes ---
    double Price(int OpType) const;
    double PriceWithSpread(int OpType) const;
    double PriceWithSpread2(const QVariant &vSpread, qint16 vSourcePlus, qint16 PriceOffset,
                            int OpType) const;

    quint64 PricingChanges() const { return m_pricingChanges; }
    qint32 ID() const { return m_id; }
    void setID(qint32 value) { m_id = value; ++m_pricingChanges; }
    QString Name() const { return m_name; }
    void setName(const QVariant &value);
    QString Description() const { return m_description; }
    void setDescription(const QVariant &value);
    SymbolTypeEnum SymbolType() const { return m_symbolType; }
    void setSymbolType(SymbolTypeEnum value) { m_symbolType = value; }
    qint16 PipLocation() const { return m_pipLocation; }
    void setPipLocation(const QVariant &value);
    qint32 RefID() const { return m_refId; }
    void setRefID(const QVariant &value);
    bool isUsed() const { return m_isUsed; }
    void setIsUsed(bool value) { m_isUsed = value; }
    bool isDisplay() const { return m_isDisplay; }
    void setIsDisplay(bool value) { m_isDisplay = value; }
    double Ask() const { return m_id == 1 ? 1.0 : m_ask; }
    void setAsk(double value);
    double Bid() const { return m_id == 1 ? 1.0 : m_bid; }
    void setBid(double value);

    double LastPrice() const;

    double BidWithSpread2(const QVariant &vSpread, qint16 vSourcePlus, qint16 PriceOffset) const;
    double BidWithSpread() const;
    double AskWithSpread() const;
    double AskWithSpread2(const QVariant &vSpread, qint16 vSourcePlus, qint16 PriceOffset) const;

    double High() const { return m_high; }
    void setHigh(double value);
    double Last() const { return m_last; }
    void setLast(double value);
    double Low() const { return m_low; }
    void setLow(double value);
    QString LastQuteTime() const { return m_lastQuteTime; }
    // LastQuteTime with the date (dd/mm/yyyy hh:nn:ss) that puts it nearest to now.
    QString LastQuteDateTime() const;
    void setLastQuteTime(const QString &value) { m_lastQuteTime = value; }

    double Factor() const { return m_factor; }
    void setFactor(double value) { m_factor = value; ++m_pricingChanges; }
    qint16 PriceCase() const { return m_priceCase; }
    void setPriceCase(qint16 value) { m_priceCase = value; ++m_pricingChanges; }
    qint16 RefPriceCase() const { return m_refPriceCase; }
    void setRefPriceCase(qint16 value) { m_refPriceCase = value; ++m_pricingChanges; }
    double TickPips() const { return m_tickPips; }
    void setTickPips(const QVariant &value);

    // --- spreads, client prices, deal profit ---
    // Null for a Null spread, else vSpread + SpreadOffset.
    QVariant SpreadFormula(const QVariant &vSpread) const;
    // Null, or the stored spread + SpreadOffset.
    QVariant Spread() const { return SpreadFormula(m_spread); }
    // Stores Null for empty text and for anything that is not numeric, else the value unchanged.
    void setSpread(const QVariant &value);
    qint16 SourcePlus() const { return m_sourcePlus; }
    void setSourcePlus(qint16 value) { m_sourcePlus = value; ++m_pricingChanges; }
    // Profit in account money; RefPrice -1 takes the reference symbol's close price.
    double DealProfit(double Price, double close_price, double lots, int BuySell, double Interest,
                      double RemainOpenComm, CommCalcTypeEnum CommCalcType, double RefPrice,
                      bool ComputeCommInt) const;
    double ClosePriceWithSpread(int vBuySell) const;
    double ClosePriceWithSpread2(const QVariant &vSpread, qint16 vSourcePlus, qint16 PriceOffset,
                                 int vBuySell) const;

    double ClosePrice(int vBuySell) const;

    // The client prices above for a spread whose number the caller read in advance: no value
    // is a Null spread. Same results as passing the variant the number was read from.
    double BidWithSpreadPips(std::optional<double> vSpread, qint16 vSourcePlus, qint16 PriceOffset) const;
    double AskWithSpreadPips(std::optional<double> vSpread, qint16 vSourcePlus, qint16 PriceOffset) const;
    double PriceWithSpreadPips(std::optional<double> vSpread, qint16 vSourcePlus, qint16 PriceOffset,
                               int OpType) const;
    double ClosePriceWithSpreadPips(std::optional<double> vSpread, qint16 vSourcePlus, qint16 PriceOffset,
                                    int vBuySell) const;

    // --- references and stored settings ---
    std::shared_ptr<CSymbol> RefSymbol() const { return m_oRefSymbol.lock(); }
    void setRefSymbol(const std::shared_ptr<CSymbol> &value) { m_oRefSymbol = value; ++m_pricingChanges; }
    qint16 SortOrder() const { return m_sortOrder; }
    void setSortOrder(qint16 value) { m_sortOrder = value; }
    qint32 RowForeColor() const { return m_rowForeColor; }
    void setRowForeColor(qint32 value) { m_rowForeColor = value; }
    bool RowBold() const { return m_rowBold; }
    void setRowBold(bool value) { m_rowBold = value; }
    std::shared_ptr<CCurAccount> Ref1() const { return m_oRef1; }
    void setRef1(std::shared_ptr<CCurAccount> value) { m_oRef1 = std::move(value); }
    std::shared_ptr<void> Ref2() const { return m_oRef2; }
    void setRef2(std::shared_ptr<void> value) { m_oRef2 = std::move(value); }
    std::shared_ptr<void> Ref3() const { return m_oRef3; }
    void setRef3(std::shared_ptr<void> value) { m_oRef3 = std::move(value); }
    std::shared_ptr<void> Ref4() const { return m_oRef4; }
    void setRef4(std::shared_ptr<void> value) { m_oRef4 = std::move(value); }
    QString Bank() const { return m_bank; }
    void setBank(const QString &value) { m_bank = value; }
    QString DDESymbols() const { return m_ddeSymbols; }
    void setDDESymbols(const QString &value) { m_ddeSymbols = value; }
    qint16 SpreadOffset() const { return m_spreadOffset; }
    void setSpreadOffset(qint16 value) { m_spreadOffset = value; ++m_pricingChanges; }
    qint16 PriceOffset() const { return m_priceOffset; }
    void setPriceOffset(qint16 value) { m_priceOffset = value; ++m_pricingChanges; }
    qint16 ClientPriceOffset() const { return m_clientPriceOffset; }
    void setClientPriceOffset(qint16 value) { m_clientPriceOffset = value; }
    bool StopFeed() const { return m_stopFeed; }
    void setStopFeed(bool value) { m_stopFeed = value; }
    bool MoveIfClosed() const { return m_moveIfClosed; }
    void setMoveIfClosed(bool value) { m_moveIfClosed = value; }
    bool StopTradeIfNoPrices() const { return m_stopTradeIfNoPrices; }
    void setStopTradeIfNoPrices(bool value) { m_stopTradeIfNoPrices = value; }
    qint16 StopTradeAfterSeconds() const { return m_stopTradeAfterSeconds; }
    void setStopTradeAfterSeconds(qint16 value) { m_stopTradeAfterSeconds = value; }
    HighLowComputeTypeEnum HighType() const { return m_highType; }
    void setHighType(HighLowComputeTypeEnum value) { m_highType = value; }
    HighLowComputeTypeEnum LowType() const { return m_lowType; }
    void setLowType(HighLowComputeTypeEnum value) { m_lowType = value; }

    double BidAskSpread() const;

    bool GiveQuoteFromNewHighLow() const { return m_giveQuoteFromNewHighLow; }
    void setGiveQuoteFromNewHighLow(bool value) { m_giveQuoteFromNewHighLow = value; }
    double Commission() const { return m_commission; }
    void setCommission(double value) { m_commission = value; }
    double CommissionValue(double lots) const { return m_commission * lots; }

    double MaxLots() const { return m_maxLots; }
    void setMaxLots(double value) { m_maxLots = value; }
    double MinLots() const { return m_minLots; }
    // A value that is not above 0 becomes 0.1.
    void setMinLots(double value) { m_minLots = value > 0 ? value : 0.1; }
    qint16 AmountUnitID() const { return m_amountUnitId; }
    void setAmountUnitID(qint16 value) { m_amountUnitId = value; }
    double LimitOffset() const { return m_limitOffset; }
    void setLimitOffset(double value) { m_limitOffset = value; }
    double StopOffset() const { return m_stopOffset; }
    void setStopOffset(double value) { m_stopOffset = value; }
    QVariant ParentID() const { return m_parentId; }
    void setParentID(const QVariant &value) { m_parentId = value; }
    double MWColor() const { return m_mwColor; }
    void setMWColor(double value) { m_mwColor = value; }
    bool Requotable() const { return m_requotable; }
    void setRequotable(bool value) { m_requotable = value; }

    // True when the quote time ClientLastQTime is fresh enough to trade (or the check is off).
    bool ValidateStopTradeIfNoPrices(const QString &ClientLastQTime) const;

    MarketOrderTypeEnum MarketOrderType() const { return m_marketOrderType; }
    void setMarketOrderType(MarketOrderTypeEnum value) { m_marketOrderType = value; }
    QString DisplayTime() const { return m_displayTime; }
    void setDisplayTime(const QString &value) { m_displayTime = value; }
    SpreadCalTypeEnum SpreadType() const { return m_spreadType; }
    void setSpreadType(SpreadCalTypeEnum value) { m_spreadType = value; ++m_pricingChanges; }
    bool JustClose() const { return m_justClose; }
    void setJustClose(bool value) { m_justClose = value; }
    bool BuyOnly() const { return m_buyOnly; }
    void setBuyOnly(bool value) { m_buyOnly = value; }
    QString DDEName() const { return m_ddeName; }
    void setDDEName(const QString &value) { m_ddeName = value; }
    bool HasPriv() const { return m_hasPriv; }
    void setHasPriv(bool value) { m_hasPriv = value; }
    QString ExpiryDate() const { return m_expiryDate; }
    void setExpiryDate(const QString &value) { m_expiryDate = value; }
    double DayOpenPrice() const { return m_dayOpenPrice; }
    void setDayOpenPrice(double value);
    double DayClosePrice() const { return m_dayClosePrice; }
    void setDayClosePrice(double value);

    double NetChange() const;
    double NetChangeWithSpread() const;
    double PercentChange() const;
    double PercentChangeWithSpread() const;

    bool EnableDelivery() const { return m_enableDelivery; }
    void setEnableDelivery(bool value) { m_enableDelivery = value; }

    const std::shared_ptr<const platform::Clock> &clock() const { return m_clock; }

private:
    // Price offset of a client price in price units: the symbol's and the client's pips.
    double offsetPrice(qint16 PriceOffset) const;
    // SpreadFormula of a spread number in pips, as its number text reads back.
    double spreadPips(double vSpread) const;
    // The client prices over a spread reader (isNull(), number()): a variant is read only when
    // the computation needs its number.
    template <typename SpreadReader>
    double bidWithSpread(const SpreadReader &vSpread, qint16 vSourcePlus, qint16 PriceOffset) const;
    template <typename SpreadReader>
    double askWithSpread(const SpreadReader &vSpread, qint16 vSourcePlus, qint16 PriceOffset) const;
    double storedPrice(double value) const { return m_pipPrecision.textValue(value); }

    std::shared_ptr<const platform::Clock> m_clock;

    QString m_name;
    QString m_description;
    SymbolTypeEnum m_symbolType = SymbolTypeEnum(0);
    qint16 m_pipLocation = 0;
    qint32 m_refId = 0;
    bool m_isUsed = false;
    bool m_isDisplay = false;
    double m_high = 0;
    double m_low = 0;
    double m_last = 0;
    double m_dayOpenPrice = 0;
    double m_dayClosePrice = 0;
    QString m_lastQuteTime;
    QString m_expiryDate;
    double m_tickPips = 0;
    QVariant m_spread;
    qint16 m_sourcePlus = 0;
    qint16 m_clientPriceOffset = 0;
    qint16 m_sortOrder = 0;
    qint32 m_rowForeColor = 0;
    bool m_rowBold = false;
    QString m_bank;
    QString m_ddeSymbols;
    QString m_ddeName;
    QString m_displayTime;
    bool m_stopFeed = false;
    bool m_moveIfClosed = false;
    bool m_stopTradeIfNoPrices = false;
    qint16 m_stopTradeAfterSeconds = 60;
    HighLowComputeTypeEnum m_highType = FromBid;
    HighLowComputeTypeEnum m_lowType = FromBid;
    bool m_giveQuoteFromNewHighLow = false;
    double m_commission = 0;
    double m_maxLots = 0;
    double m_minLots = 0;
    double m_limitOffset = 0;
    double m_stopOffset = 0;
    qint16 m_amountUnitId = 0;
    QVariant m_parentId;
    double m_mwColor = 0;
    bool m_requotable = false;
    bool m_justClose = false;
    bool m_buyOnly = false;
    MarketOrderTypeEnum m_marketOrderType = MarketOrderTypeEnum(0);
    bool m_hasPriv = false;
    bool m_enableDelivery = false;
};

} // namespace kestro
