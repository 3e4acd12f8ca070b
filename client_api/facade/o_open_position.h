#pragma once
// COOpenPosition: the read-only view of one open position. Every value is read from the model
// at the call, so the same view shows the new close price and floating profit after a tick.
// The view holds the position shared; a view that was never pointed raises an Object fault.

#include "trading/infrastructure/trading_enums.h"
#include "trading/model/symbol.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace kestro {
class COpenPosition;
}

namespace orbiton {

class COOpenPosition
{
public:
    double RefClosePrice() const;
    double ClosePrice() const;
    qint32 Ticket() const;
    kestro::OperationTypeEnum BuySell() const;
    double Lots() const;
    double Interest() const;
    double Price() const;
    void setOpenPos(std::shared_ptr<kestro::COpenPosition> value);
    // With the commission type this view was given.
    double FloatingProfitLoss() const;
    void setCommCalcType(kestro::CommCalcTypeEnum value) { m_commCalcType = value; }
    qint32 SymbolID() const;
    QString SymbolName() const;
    QString FormatPrice(const QVariant &Price) const;
    // The pip location FormatPrice formats at.
    qint16 PipLoc() const;
    QString PosTime() const;
    double Commission() const;
    bool Liquidated() const;

private:
    const kestro::COpenPosition &position() const;
    const kestro::CSymbol &symbol() const;

    kestro::CommCalcTypeEnum m_commCalcType = kestro::CommCalcTypeEnum(0);
    std::shared_ptr<kestro::COpenPosition> m_position;
};

} // namespace orbiton
