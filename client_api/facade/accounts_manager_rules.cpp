// The tests an order's amount and prices must pass against the client's parameters for the
// symbol, and the nearest prices they allow.
//
// Amounts are compared at 4 decimals, the minimum amount being the step as well. Prices must
// lie on the symbol's tick grid and, for entry orders and stop-loss/take-profit values, beyond
// the nearest allowed price (strictly), unless they keep the value the order already has.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/view_access.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"
#include "trading/model/account.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/symbol.h"

#include <cmath>

namespace orbiton {

namespace {

constexpr double LargestAmount = 999999999;
const QString TakeProfit = QStringLiteral("TP");
const QString StopLoss = QStringLiteral("SL");
const QString Above = QStringLiteral(">");
const QString Below = QStringLiteral("<");

bool isBuySide(kestro::OperationTypeEnum side)
{
    return side == kestro::BuyType || side == kestro::BuyStopType;
}

bool isSellSide(kestro::OperationTypeEnum side)
{
    return side == kestro::SellType || side == kestro::SellStopType;
}

double round4(double value)
{
    return platform::roundHalfEven(value, 4);
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

// Variant equality: numbers by value, texts by their characters; a text never equals a number.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (platform::holdsNumber(a) && platform::holdsNumber(b))
        return a.toDouble() == b.toDouble();
    if (isText(a) && isText(b))
        return a.toString() == b.toString();
    return false;
}

// The price a value stands for; none for a Null or a text that is not a number.
std::optional<double> priceOf(const QVariant &value)
{
    if (platform::holdsNumber(value))
        return value.toDouble();
    if (isText(value) && platform::isNumeric(value.toString()))
        return platform::toDouble(value.toString());
    return std::nullopt;
}

// The text the tick rule reads; none for a value that has no text form (Null).
std::optional<QString> priceText(const QVariant &value)
{
    if (platform::holdsNumber(value))
        return platform::numberText(value.toDouble());
    if (isText(value))
        return value.toString();
    return std::nullopt;
}

} // namespace

bool CAccountsManager::ValidateValueRange(double Value)
{
    return Value > 0 && Value <= LargestAmount;
}

bool CAccountsManager::ValidateLots(double Lots, const kestro::CClientParam &Param)
{
    if (!ValidateValueRange(Lots))
        return false;
    if (!ValidateLotsLimits(Lots, Param))
        return false;
    return Lots > 0;
}

bool CAccountsManager::ValidateLotsLimits(double Lots, const kestro::CClientParam &Param)
{
    return Lots >= Param.MinLots() && Lots <= Param.MaxLots() && ValidateLotsStep(Lots, Param.MinLots());
}

bool CAccountsManager::ValidateLotsStep(double Lots, double LotStep)
{
    // A step of 0 or below (a negative minimum from the server passes the minimum test) would
    // never climb past the amount.
    if (!(LotStep > 0))
        return false;
    const double wanted = round4(Lots);
    // The multiple below the amount, then those above it while they do not pass it: a quotient
    // that division leaves just under a whole number still counts.
    double x = round4(std::floor(Lots / LotStep) * LotStep);
    for (;;) {
        if (round4(x) == wanted)
            return true;
        const double next = x + LotStep;
        if (!(next > x) || round4(next) > wanted)
            return false;
        x = next;
    }
}

qint32 CAccountsManager::ModLarge(double &FirstNum, double &SecondNum)
{
    FirstNum = std::floor(FirstNum + 0.5);
    SecondNum = std::floor(SecondNum + 0.5);
    if (SecondNum == 0)
        return 0;
    // fmod is the exact remainder with the sign of the first number, whatever its size.
    const double remainder = std::fmod(FirstNum, SecondNum);
    if (!std::isfinite(remainder))
        throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("No remainder of an infinite number"));
    return platform::roundToInt32(remainder);
}

bool CAccountsManager::ValidatePriceTickPips(const QString &vPrice, const kestro::CSymbol *vSymbol)
{
    if (!vSymbol)
        return false;
    if (vPrice.trimmed().isEmpty())
        return false;
    if (!platform::isNumeric(vPrice))
        return false;
    if (vSymbol->TickPips() == 0)
        return false;
    double scaled = platform::leadingNumber(vPrice) * std::pow(10.0, std::abs(vSymbol->PipLocation()));
    if (!std::isfinite(scaled))
        return false;
    double tick = vSymbol->TickPips();
    return ModLarge(scaled, tick) == 0;
}

double CAccountsManager::LimitOffsetVal(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param)
{
    const kestro::CSymbol &symbol = symbolOf(&Param);
    switch (OrderType) {
    case kestro::BuyType:
        return -symbol.Pips(Param.LimitOffset());
    case kestro::BuyStopType:
        return symbol.Pips(Param.StopOffset());
    case kestro::SellType:
        return symbol.Pips(Param.LimitOffset());
    default:
        return -symbol.Pips(Param.StopOffset());
    }
}

double CAccountsManager::SlTpOffsetVal(kestro::OperationTypeEnum vType, const kestro::CClientParam &SymbolParam,
                                       const QString &SlORTp)
{
    const kestro::CSymbol &symbol = symbolOf(&SymbolParam);
    const bool takeProfit = SlORTp == TakeProfit;
    const double distance = takeProfit ? symbol.Pips(SymbolParam.LimitOffset()) : symbol.Pips(SymbolParam.StopOffset());
    // Buy side: the stop-loss below, the take-profit above; the sell side mirrors it.
    const bool above = isBuySide(vType) == takeProfit;
    return above ? distance : -distance;
}

double CAccountsManager::LimitPriceByParam(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param)
{
    const double base = isBuySide(OrderType) ? Param.AskWithSpread() : Param.BidWithSpread();
    return base + LimitOffsetVal(OrderType, Param);
}

double CAccountsManager::SlTpPriceByParam(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param,
                                          const QString &SlORTp, double FromPrice)
{
    return FromPrice + SlTpOffsetVal(OrderType, Param, SlORTp);
}

QString CAccountsManager::LimitRelation(kestro::OperationTypeEnum OrderType)
{
    return OrderType == kestro::BuyStopType || OrderType == kestro::SellType ? Above : Below;
}

QString CAccountsManager::SlTpRelation(kestro::OperationTypeEnum OrderType, const QString &SlORTp)
{
    const bool above = (SlORTp == TakeProfit && isBuySide(OrderType)) || (SlORTp == StopLoss && isSellSide(OrderType));
    return above ? Above : Below;
}

double CAccountsManager::LimitPrice2(kestro::OperationTypeEnum OrderType, qint32 SymbolID)
{
    const auto param = SelectedParam(SymbolID);
    return param ? LimitPriceByParam(OrderType, *param) : -1;
}

double CAccountsManager::SlTpPrice2(kestro::OperationTypeEnum OrderType, qint32 SymbolID, const QString &SlORTp,
                                    double FromPrice)
{
    const auto param = SelectedParam(SymbolID);
    return param ? SlTpPriceByParam(OrderType, *param, SlORTp, FromPrice) : -1;
}

bool CAccountsManager::ValidatePriceRelation(const QVariant &Value, double RefPrice, const QString &Relation,
                                             const QVariant &UnchangedValue)
{
    if (platform::isNullOrEmptyText(Value))
        return true;
    if (sameValue(Value, UnchangedValue))
        return true;
    // A text that is not a number lies on neither side.
    const std::optional<double> price = priceOf(Value);
    if (!price)
        return false;
    return Relation == Above ? *price > RefPrice : *price < RefPrice;
}

bool CAccountsManager::ValidateLimitPrice(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param,
                                          double Price, const QVariant &UnchangedValue)
{
    const bool distance =
        ValidatePriceRelation(Price, LimitPriceByParam(OrderType, Param), LimitRelation(OrderType), UnchangedValue);
    const bool tick = ValidatePriceTickPips(platform::numberText(Price), Param.symbolObject());
    return distance && tick;
}

bool CAccountsManager::ValidateSlTpPrice(kestro::OperationTypeEnum OrderType, const kestro::CClientParam &Param,
                                         const QString &SlORTp, const QVariant &Value, double FromPrice,
                                         const QVariant &UnchangedValue)
{
    if (platform::isEmptyText(Value))
        return true;
    const bool distance = ValidatePriceRelation(Value, SlTpPriceByParam(OrderType, Param, SlORTp, FromPrice),
                                                SlTpRelation(OrderType, SlORTp), UnchangedValue);
    // A Null has no text for the tick rule: no stop-loss or take-profit can be made of it.
    const std::optional<QString> text = priceText(Value);
    const bool tick = text && ValidatePriceTickPips(*text, Param.symbolObject());
    return distance && tick;
}

} // namespace orbiton
