#pragma once
// The trading library's general helper: display texts and codes of the trading enumerations,
// NVL and the fixed date shapes of the general library's class (with "/" and ":" always
// literal), and the row and parameter strings. The description and row members keep no state;
// the row members forward to the free functions of row_codecs.h, which callers may also use
// directly. The general class's Split is not part of this one.

#include "trading/infrastructure/row_codecs.h"
#include "trading/infrastructure/safe_object.h"
#include "trading/infrastructure/trading_enums.h"

#include "general/generals.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace kestro {

class CGenerals : public ISafeObject, private qdg::CGenerals
{
public:
    // The clock stamps order-audit rows and decides the current year; the system clock when none.
    explicit CGenerals(std::shared_ptr<const platform::Clock> clock = {});

    // ---- Row and parameter strings (see row_codecs.h for the cell layouts and faults)

    QString ParametersString(const QList<qint32> &SymID, const QList<QVariant> &SpreadVal,
                             const QList<double> &LimitOff, const QList<double> &StopOff,
                             const QList<double> &Comm, const QList<double> &MaxLots,
                             const QList<double> &MinLots) const;
    qint32 SplitClientParameters(QString vPars, QList<qint32> &SymID, QList<QVariant> &SpreadVal,
                                 QList<qint16> &SourcePlus, QList<double> &LimitOff,
                                 QList<double> &StopOff, QList<double> &Comm, QList<double> &MaxLots,
                                 QList<double> &MinLots, QList<qint16> &PriceOffset) const;

    // ---- Descriptions

    static QString ClientDescription(ClientTypeEnum vType, ClientSubTypeEnum vSubType,
                                     LogicalServerTypeEnum vSubType2);
    static QString OrderDescription(OrdersTypeEnum vType);
    static QString MarketOrderStatusDesc(MarketOrderStatusEnum vStatus);
    using qdg::CGenerals::MonthDayYear;
    using qdg::CGenerals::MonthDayYearTime;
    using qdg::CGenerals::HourMinuteSecond;
    using qdg::CGenerals::YearMonthDateFileName;
    using qdg::CGenerals::YearMonthDateTimeFileName;
    static QString AccountTransDesc(AccountTransTypeEnum vType);
    static QVariant TransactionDesc(TransactionTypeEnum vType);
    using qdg::CGenerals::FormatDateString;
    // Types 2 and 4 append the text of Ticket2; a Null Ticket2 raises a fault there.
    static QString TransactionLogDesc(TransactionLogTypeEnum tType, qint16 SubType, const QVariant &Ticket2);
    // NvlVal when Exp is Null, Empty or empty text; otherwise Exp (0 stays 0).
    using qdg::CGenerals::NVL;
    static QString UserTypeDesc(UserTypeEnum UserType);
    static QString AccountHistoryDesc(AccountHistoryTypeEnum vType, qint16 SubType);
    static QString BuySellDesc(OperationTypeEnum b_s, bool WithLimitStop);
    // The side whose text (with or without limit/stop) equals b_sDesc exactly; 0 for none.
    static OperationTypeEnum BuySellCode(const QString &b_sDesc);
    static OperationTypeEnum BuySellRevCode(OperationTypeEnum b_s);
    // "M" when a stop-loss or take-profit value is set (not Null, empty or zero).
    static QString SlTpDesc(const QVariant &sl_tp_number);

    // ---- Rows

    QString PosRowString(const QVariant &vClient, const QVariant &vAccount, const QVariant &vTicket,
                         const QString &vTime, const QVariant &vLots, const QVariant &vPrice,
                         const QVariant &vCur, const QVariant &vSL, const QVariant &vTP,
                         const QVariant &vop_type, const QVariant &vChecked,
                         const QVariant &vOriginalAllLots, const QVariant &vCurName,
                         const QVariant &vInt, const QVariant &vMethod, const QVariant &vNote) const;
    QString OrderRowString(const QVariant &vTicket, const QString &vTime, const QVariant &vop_type,
                           const QVariant &vLots, const QVariant &vCur, const QVariant &vPrice,
                           const QVariant &vOpCpLoST, const QVariant &vCpIoID, const QVariant &vSL,
                           const QVariant &vTP, const QVariant &vStatus, const QVariant &vNote) const;
    QString OrdersAuditRowString(qint32 vClient, qint32 vAccount, OrdersTypeEnum OrderType,
                                 qint32 vOrderID, qint32 vStatus, const QVariant &OrIoID,
                                 const QVariant &OrCpIoID, const QVariant &NewBuy,
                                 const QVariant &NewSell, const QVariant &OrAmount,
                                 const QVariant &SymID, const QVariant &OldBuy,
                                 const QVariant &OldSell, OperationTypeEnum BuySell,
                                 const QString &Comment) const;
    QString AccHistoryRowString(const QVariant &vTicket, const QString &vTime, const QVariant &vType,
                                const QVariant &vCur, const QVariant &vLots, const QVariant &vop_type,
                                const QString &vOpenTime, const QVariant &vOpenPrice,
                                const QVariant &vClosePrice, const QVariant &vAccTransAmount,
                                const QVariant &vComm, const QVariant &vInterest,
                                const QVariant &vChecked, const QVariant &RefPrice,
                                const QVariant &vProfit, const QString &vCurName,
                                const QString &vMethod, const QString &vNote) const;
    void SplitHistoryRow(const QString &rData, QString &Ticket, QString &HisTime, QString &HisType,
                         QString &SymbolID, QString &lots, QString &BuySell, QString &OpenTime,
                         QString &OpenPrice, QString &ClosePrice, QString &AccTransAmount,
                         QString &Comm, QString &Interest, QString &Checked, QString &RefPrice,
                         QString &Profit, QString &SymbolName, QString &vNote) const;
    void SplitPosRow(QString rData, qint32 &vClient, qint32 &vAccount, qint32 &Ticket,
                     QString &PosTime, OperationTypeEnum &BuySell, double &lots, qint32 &vCur,
                     double &Price, QString &SLDesc, QString &TPDesc, qint16 &Checked,
                     double &OriginalAllLots, QString &SymName, double &OpenInt,
                     QString &OpenMethod, QString &OpenNote) const;
    void SplitOrderRow(QString OrderRow, QString &vOrder, QString &vTime, QString &vBuySell,
                       QString &vLots, QString &vCur, QString &vPrice, QString &vOpCpLoST,
                       QString &vCpIoID, QString &vSL, QString &vTP, QString &vStatus,
                       QString &vNote) const;
    void SplitOrderAuditRow(QString OrderRow, QString &Client, QString &Account, QString &OrType,
                            QString &OrID, QString &OrStatus, QString &OrIoID, QString &OrCpIoID,
                            QString &vTime, QString &OrNewBuy, QString &OrNewSell,
                            QString &OrAmount, QString &OrCur, QString &OrOldBuy,
                            QString &OrOldSell, QString &OrBuySell, QString &Comment) const;
    qint16 SplitClosesPos(const QString &ClosesPos, QStringList &OpenTicket, QStringList &CloseTicket,
                          QStringList &CloseLots, QStringList &ClosePrice, QStringList &CloseRefPrice,
                          QStringList &CloseTime, QStringList &CloseComm, QStringList &CloseInt,
                          QStringList &CloseProfit, QStringList &OpenTime) const;

    void Deallocate() override {}

private:
    std::shared_ptr<const platform::Clock> m_clock;
};

} // namespace kestro
