#pragma once
// Text parameters: a name, a delimiter and a value that join into one data row (CString), and
// an unkeyed collection of them with 1-based positions (CStrings). Nothing in the terminal uses
// them.

#include <QString>

#include <memory>
#include <vector>

namespace marvane {

class CString
{
public:
    QString Param;
    QString PAramVal;
    QString Delimeter;

    QString DataRow() const { return Param + Delimeter + PAramVal; }
};

class CStrings
{
public:
    CString &Add(const QString &param, const QString &delimiter, const QString &paramVal);
    // The element at a position from 1; nullptr when there is none.
    CString *Item(int index) const;
    qint32 Count() const { return qint32(m_items.size()); }
    // An invalid position is ignored.
    void Remove(int index);
    const std::vector<std::unique_ptr<CString>> &Children() const { return m_items; }

private:
    std::vector<std::unique_ptr<CString>> m_items;
};

} // namespace marvane
