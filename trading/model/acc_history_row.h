#pragma once
// One entry of an account's history, read from a history row or given field by field. The
// number, price and name fields keep their values as given (text when read from a row).

#include <QString>
#include <QVariant>

#include <memory>

namespace kestro {

class CClientParam;
class CRow;
class CSymbol;
class CSymbols;

class CAccHistoryRow
{
public:
    CAccHistoryRow();
    ~CAccHistoryRow();
    CAccHistoryRow(const CAccHistoryRow &) = delete;
    CAccHistoryRow &operator=(const CAccHistoryRow &) = delete;

    // Reads cells 1 to 16 of the row (trimmed), storing each field as soon as its cell is read.
    // A missing cell raises a Subscript fault, a ticket that is no number or a checked mark that
    // is neither a number nor a truth word a TypeMismatch fault; the fields read before stay.
    // A symbol id the collection does not list leaves Symbol empty.
    void DefineRow(const CSymbols &Symbols, const QString &rData);
    // Stores the fields in cell order; vTicket must be a number. SymbolParam is accepted and not
    // used: Symbol keeps its value.
    void Define(const QVariant &vTicket, const QString &vTime, const QString &vType,
                const std::shared_ptr<CClientParam> &SymbolParam, const QVariant &vLots,
                const QVariant &vBuySell, const QString &vOpenTime, const QVariant &vOpenPrice,
                const QVariant &vClosePrice, const QVariant &vAccTransAmount, const QVariant &vComm,
                const QVariant &vInt, bool vChecked, const QVariant &vRefPrice, const QVariant &vProfit,
                const QVariant &vCurName);

    qint32 Ticket() const { return m_ticket; }
    void setTicket(qint32 v) { m_ticket = v; }
    QString HisTime() const { return m_hisTime; }
    void setHisTime(const QString &v) { m_hisTime = v; }
    QString HisType() const { return m_hisType; }
    void setHisType(const QString &v) { m_hisType = v; }
    const std::shared_ptr<CSymbol> &Symbol() const { return m_symbol; }
    void setSymbol(std::shared_ptr<CSymbol> v) { m_symbol = std::move(v); }
    QVariant lots() const { return m_lots; }
    void setLots(const QVariant &v) { m_lots = v; }
    QVariant BuySell() const { return m_buySell; }
    void setBuySell(const QVariant &v) { m_buySell = v; }
    QString OpenTime() const { return m_openTime; }
    void setOpenTime(const QString &v) { m_openTime = v; }
    QVariant OpenPrice() const { return m_openPrice; }
    void setOpenPrice(const QVariant &v) { m_openPrice = v; }
    QVariant ClosePrice() const { return m_closePrice; }
    void setClosePrice(const QVariant &v) { m_closePrice = v; }
    QVariant AccTransAmount() const { return m_accTransAmount; }
    void setAccTransAmount(const QVariant &v) { m_accTransAmount = v; }
    QVariant Comm() const { return m_comm; }
    void setComm(const QVariant &v) { m_comm = v; }
    QVariant Interest() const { return m_interest; }
    void setInterest(const QVariant &v) { m_interest = v; }
    bool Checked() const { return m_checked; }
    void setChecked(bool v) { m_checked = v; }
    QVariant RefPrice() const { return m_refPrice; }
    void setRefPrice(const QVariant &v) { m_refPrice = v; }
    QVariant Profit() const { return m_profit; }
    void setProfit(const QVariant &v) { m_profit = v; }
    QVariant SymbolName() const { return m_symbolName; }
    void setSymbolName(const QVariant &v) { m_symbolName = v; }

private:
    std::unique_ptr<CRow> m_row;
    qint32 m_ticket = 0;
    QString m_hisTime;
    QString m_hisType;
    std::shared_ptr<CSymbol> m_symbol;
    QVariant m_lots;
    QVariant m_buySell;
    QString m_openTime;
    QVariant m_openPrice;
    QVariant m_closePrice;
    QVariant m_accTransAmount;
    QVariant m_comm;
    QVariant m_interest;
    bool m_checked = false;
    QVariant m_refPrice;
    QVariant m_profit;
    QVariant m_symbolName;
};

} // namespace kestro
