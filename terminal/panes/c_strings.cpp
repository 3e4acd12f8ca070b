/*
 * Builds a list of CString parameters addressed by 1-based position: Add appends and returns the
 * new item, while Item and Remove take positions 1 to Count and ignore any other. Items are held
 * by unique_ptr, so a reference from Add stays valid as the vector grows, until that item is
 * removed.
 */
#include "terminal/panes/c_strings.h"

namespace marvane {

CString &CStrings::Add(const QString &param, const QString &delimiter, const QString &paramVal)
{
    auto item = std::make_unique<CString>();
    item->Param = param;
    item->PAramVal = paramVal;
    item->Delimeter = delimiter;
    m_items.push_back(std::move(item));
    return *m_items.back();
}

CString *CStrings::Item(int index) const
{
    if (index < 1 || index > Count())
        return nullptr;
    return m_items[std::size_t(index - 1)].get();
}

void CStrings::Remove(int index)
{
    if (index < 1 || index > Count())
        return;
    m_items.erase(m_items.begin() + (index - 1));
}

} // namespace marvane
