/*
 * Keeps two views of the same logons in step: for each node a sorted list of connection numbers,
 * and for each connection its node, so that a removal finds the one list it must edit.
 */
#include "tests/support/broker/logon_index.h"

namespace testsupport {

void LogonIndex::add(int connection, qint32 node)
{
    remove(connection);
    std::vector<int> &list = m_byNode[node];
    list.insert(std::lower_bound(list.begin(), list.end(), connection), connection);
    m_nodeOf.insert(connection, node);
}

void LogonIndex::remove(int connection)
{
    const auto node = m_nodeOf.constFind(connection);
    if (node == m_nodeOf.cend())
        return;
    const auto list = m_byNode.find(*node);
    list->erase(std::lower_bound(list->begin(), list->end(), connection));
    if (list->empty())
        m_byNode.erase(list);
    m_nodeOf.erase(node);
}

} // namespace testsupport
