/*
 * Fills one account-history row either by splitting a row string or from individual values. Both
 * paths set the same fields, except that only the string path looks up the symbol.
 */
#include "trading/model/acc_history_row.h"

#include "platform/numbers.h"
#include "trading/infrastructure/row.h"
#include "trading/model/engine_values.h"
#include "trading/model/symbols.h"

namespace kestro {

CAccHistoryRow::CAccHistoryRow()
    : m_row(std::make_unique<CRow>())
{
}

CAccHistoryRow::~CAccHistoryRow() = default;

// Reads cells 1 to 16, each trimmed; cell 0 is never read. Only the ticket and the checked flag
// are converted, and the other cells are kept as text.
void CAccHistoryRow::DefineRow(const CSymbols &Symbols, const QString &rData)
{
    m_row->Add(rData);
    const auto cell = [this](qint32 n) { return m_row->Item(n).trimmed(); };
    m_ticket = platform::toInt32(cell(1));
    m_hisTime = cell(2);
    m_hisType = cell(3);
    // The symbol object is found through Symbols by the text in cell 4, while cell 16 is kept
    // separately as the symbol name.
    m_symbol = Symbols.Item(cell(4));
    m_lots = cell(5);
    m_buySell = cell(6);
    m_openTime = cell(7);
    m_openPrice = cell(8);
    m_closePrice = cell(9);
    m_accTransAmount = cell(10);
    m_comm = cell(11);
    m_interest = cell(12);
    m_checked = platform::toBoolean(cell(13));
    m_refPrice = cell(14);
    m_profit = cell(15);
    m_symbolName = cell(16);
}

// SymbolParam is ignored and m_symbol is not touched, so a row filled only through Define keeps
// whatever symbol it held before.
void CAccHistoryRow::Define(const QVariant &vTicket, const QString &vTime, const QString &vType,
                            const std::shared_ptr<CClientParam> & /*SymbolParam*/, const QVariant &vLots,
                            const QVariant &vBuySell, const QString &vOpenTime, const QVariant &vOpenPrice,
                            const QVariant &vClosePrice, const QVariant &vAccTransAmount,
                            const QVariant &vComm, const QVariant &vInt, bool vChecked,
                            const QVariant &vRefPrice, const QVariant &vProfit, const QVariant &vCurName)
{
    // The ticket is the only value converted, through strictInt32; every other argument is stored
    // as passed.
    m_ticket = strictInt32(vTicket);
    m_hisTime = vTime;
    m_hisType = vType;
    m_lots = vLots;
    m_buySell = vBuySell;
    m_openTime = vOpenTime;
    m_openPrice = vOpenPrice;
    m_closePrice = vClosePrice;
    m_accTransAmount = vAccTransAmount;
    m_comm = vComm;
    m_interest = vInt;
    m_checked = vChecked;
    m_refPrice = vRefPrice;
    m_profit = vProfit;
    m_symbolName = vCurName;
}

} // namespace kestro
