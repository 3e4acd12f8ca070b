/*
 * Keeps the history row in one fixed array of QVariants, one slot per column, and binds each
 * getter and setter pair to a single index, from 0 for Ticket to 17 for Comment. Nothing is
 * checked or converted: a setter overwrites its slot with whatever variant it gets, and a getter
 * hands that variant back as it stands.
 */
#pragma once
// CAccountHistory: one row of an account's history as the server sent it, a plain record of
// eighteen values in the row's column order. Values go in and come out as copies.

#include <QVariant>

#include <array>

namespace orbiton {

// The array is the only member, so the class can be copied and moved with the default operations.
class CAccountHistory
{
public:
    // The slot order follows the row's column order, so changing an index here changes which
    // column a name reads; no two pairs share a slot.
    QVariant Ticket() const { return m_values[0]; }
    void setTicket(const QVariant &value) { m_values[0] = value; }
    QVariant HisTime() const { return m_values[1]; }
    void setHisTime(const QVariant &value) { m_values[1] = value; }
    QVariant HisType() const { return m_values[2]; }
    void setHisType(const QVariant &value) { m_values[2] = value; }
    QVariant SymbolID() const { return m_values[3]; }
    void setSymbolID(const QVariant &value) { m_values[3] = value; }
    QVariant Lots() const { return m_values[4]; }
    void setLots(const QVariant &value) { m_values[4] = value; }
    QVariant BuySell() const { return m_values[5]; }
    void setBuySell(const QVariant &value) { m_values[5] = value; }
    QVariant OpenTime() const { return m_values[6]; }
    void setOpenTime(const QVariant &value) { m_values[6] = value; }
    QVariant OpenPrice() const { return m_values[7]; }
    void setOpenPrice(const QVariant &value) { m_values[7] = value; }
    QVariant ClosePrice() const { return m_values[8]; }
    void setClosePrice(const QVariant &value) { m_values[8] = value; }
    QVariant AccTransAmount() const { return m_values[9]; }
    void setAccTransAmount(const QVariant &value) { m_values[9] = value; }
    QVariant Comm() const { return m_values[10]; }
    void setComm(const QVariant &value) { m_values[10] = value; }
    QVariant Interest() const { return m_values[11]; }
    void setInterest(const QVariant &value) { m_values[11] = value; }
    QVariant Checked() const { return m_values[12]; }
    void setChecked(const QVariant &value) { m_values[12] = value; }
    QVariant RefPrice() const { return m_values[13]; }
    void setRefPrice(const QVariant &value) { m_values[13] = value; }
    QVariant Profit() const { return m_values[14]; }
    void setProfit(const QVariant &value) { m_values[14] = value; }
    QVariant SymbolName() const { return m_values[15]; }
    void setSymbolName(const QVariant &value) { m_values[15] = value; }
    QVariant Method() const { return m_values[16]; }
    void setMethod(const QVariant &value) { m_values[16] = value; }
    QVariant Comment() const { return m_values[17]; }
    void setComment(const QVariant &value) { m_values[17] = value; }

private:
    // Eighteen default-constructed QVariants, which stay invalid until their setter runs, so an
    // unset column reads as an invalid variant, not as zero or empty text.
    std::array<QVariant, 18> m_values;
};

} // namespace orbiton
