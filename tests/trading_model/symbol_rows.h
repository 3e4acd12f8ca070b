/*
 * Lets tests add a row to a CSymbols table without spelling out every argument. SymbolRow has one
 * field per argument of Add, each defaulting to a value Add accepts, so a test sets only the
 * fields it checks. addRow forwards all of them. addSymbol is the short form for rows that differ
 * only in ID and reference ID.
 */
#pragma once
// One row of the server's symbol list with plain defaults, handed to CSymbols::Add in the
// order Add takes its arguments.

#include "trading/model/symbols.h"

#include <memory>

namespace testsupport {

// Field names and types follow Add's parameters; a test that changes Add's signature must change
// the field list and addRow together.
struct SymbolRow
{
    // Holds nullptr, so an added row has no symbol-level spread and Spread() reads Null.
    QVariant Spread = QVariant::fromValue(nullptr);
    qint16 SourcePlus = 0;
    QVariant TickPips = 1;
    QVariant RefPriceCase = 1;
    QVariant PriceCase = 1;
    QVariant Factor = 100000;
    QVariant LastQuteTime = QStringLiteral("10:00:00");
    QVariant Low = 1.19, High = 1.21, Bid = 1.2, Ask = 1.2002, Last = 1.2;
    bool isDisplay = true, isUsed = true;
    // 0 links to no reference symbol.
    QVariant RefID = 0;
    QVariant PipLocation = -4;
    kestro::SymbolTypeEnum SymbolType = kestro::symbol_type;
    QVariant Name = QStringLiteral("EURUSD");
    QVariant ID = 2;
    QString OpenDay = QStringLiteral("SUNDAY"), OpenTime = QStringLiteral("00:00");
    QString CloseDay = QStringLiteral("SUNDAY"), CloseTime = QStringLiteral("00:00");
    QVariant DailyCloseTime1 = QStringLiteral("00:00"), DailyOpenTime1 = QStringLiteral("00:00");
    QVariant DailyCloseTime2 = QStringLiteral("00:00"), DailyOpenTime2 = QStringLiteral("00:00");
    QVariant DailyCloseTime3 = QStringLiteral("00:00"), DailyOpenTime3 = QStringLiteral("00:00");
    bool Closed = false;
    QString DDEItems;
    bool MoveIfClosed = false;
    kestro::HighLowComputeTypeEnum HighType = kestro::FromBid, LowType = kestro::FromAsk;
    bool GiveQuoteHL = false, StopFeed = false;
    qint16 PriceOffset = 0, SpreadOffset = 0, SortOrder = 0, AmountUnitID = 0;
    QString Bank;
    bool StopTrade = false;
    qint16 StopTradeSeconds = 60;
    // Left as an invalid QVariant, unlike Spread, which holds nullptr.
    QVariant ParentID;
    double MWColor = 0;
    bool Requotable = false;
    kestro::MarketOrderTypeEnum MOType = kestro::AtMarketMO;
    QString Description;
    kestro::SpreadCalTypeEnum SpreadType = kestro::FromBidSpread;
    bool JustClose = false, BuyOnly = false, HasPriv = true;
    QString ExpDate;
    double DayOpen = 0, DayClose = 0;
    std::shared_ptr<kestro::CCurAccount> Ref1;
    std::shared_ptr<void> Ref2, Ref3, Ref4;
};

// Returns what Add returns, which is nullptr when the table refuses the row, for example a
// duplicate or unreadable ID.
inline std::shared_ptr<kestro::CSymbol> addRow(kestro::CSymbols &symbols, const SymbolRow &r)
{
    return symbols.Add(r.Spread, r.SourcePlus, r.TickPips, r.RefPriceCase, r.PriceCase, r.Factor,
                       r.LastQuteTime, r.Low, r.High, r.Bid, r.Ask, r.Last, r.isDisplay, r.isUsed,
                       r.RefID, r.PipLocation, r.SymbolType, r.Name, r.ID, r.OpenDay, r.OpenTime,
                       r.CloseDay, r.CloseTime, r.DailyCloseTime1, r.DailyOpenTime1,
                       r.DailyCloseTime2, r.DailyOpenTime2, r.DailyCloseTime3, r.DailyOpenTime3,
                       r.Closed, r.DDEItems, r.MoveIfClosed, r.HighType, r.LowType, r.GiveQuoteHL,
                       r.StopFeed, r.PriceOffset, r.SpreadOffset, r.SortOrder, r.AmountUnitID,
                       r.Bank, r.StopTrade, r.StopTradeSeconds, r.ParentID, r.MWColor,
                       r.Requotable, r.MOType, r.Description, r.SpreadType, r.JustClose,
                       r.BuyOnly, r.HasPriv, r.ExpDate, r.DayOpen, r.DayClose, r.Ref1, r.Ref2,
                       r.Ref3, r.Ref4);
}

// Only ID and RefID vary, so a second call with the same id makes a duplicate that Add refuses.
inline std::shared_ptr<kestro::CSymbol> addSymbol(kestro::CSymbols &symbols, qint32 id, qint32 refId = 0)
{
    SymbolRow row;
    row.ID = id;
    row.RefID = refId;
    return addRow(symbols, row);
}

} // namespace testsupport
