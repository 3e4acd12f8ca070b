#pragma once
// COSymbol: the read-only view of one symbol that the API hands to its user, seen through one
// client's parameter for it. Every value is read from the model at the call. Bid and Ask are
// the client's prices (spread, source plus and price offset applied); Price, High and Low are
// the symbol's own.
//
// The view holds its parameter, and through it the symbol, shared: a view kept by its caller
// stays readable after the model dropped them. A view not yet pointed reads Bid and Ask as 0
// (its blank parameter) and raises an Object fault on every member that needs the symbol.

#include "trading/infrastructure/trading_enums.h"
#include "trading/model/symbol.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace kestro {
class CClientParam;
}

namespace orbiton {

class COSymbol
{
public:
    COSymbol();

    qint32 ID() const;
    QString Name() const;
    kestro::SymbolTypeEnum SymbolType() const;
    double Bid() const;
    double Ask() const;
    // The client's prices and id of the reference symbol; a Fault when the client has no
    // parameter for it.
    double RefSymbolBid() const;
    double RefSymbolAsk() const;
    qint32 RefSymbolID() const;
    double High() const;
    double Low() const;
    QString LastQuteTime() const;
    qint16 PipLoc() const;
    QString FormatPrice(const QVariant &Price) const;
    // The raw ask for a buy (1), the raw bid otherwise.
    double Price(kestro::OperationTypeEnum BuySell) const;
    void setSymbolParam(std::shared_ptr<kestro::CClientParam> value);
    double TickPips() const;
    double Pips(double vPips) const;
    // The symbol's deal profit with this view's commission type, commission and interest included.
    double DealProfit(double Price, double ClosePrice, double Lots, kestro::OperationTypeEnum BuySell,
                      double Interest, double RemainOpenComm, double RefPrice) const;
    double ContractSize() const;
    bool EnableDelivery() const;
    void setCommCalcType(kestro::CommCalcTypeEnum value) { m_commCalcType = value; }

private:
    const kestro::CSymbol &symbol() const;
    const kestro::CClientParam &refParam() const;

    std::shared_ptr<kestro::CClientParam> m_symbolParam;
    kestro::CommCalcTypeEnum m_commCalcType = kestro::CommCalcTypeEnum(0);
};

} // namespace orbiton
