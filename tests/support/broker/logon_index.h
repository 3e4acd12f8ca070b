#pragma once
// The broker's logged-on connections by the client node their user was given at login: a change
// of an account reaches the connections on the nodes of the account's lineage, found without a
// walk over every connection. The broker adds a connection when its login is accepted and
// removes it when it stops being logged on (a new login on it, a close, a dropped socket).

#include <QHash>

#include <algorithm>
#include <vector>

namespace testsupport {

class LogonIndex
{
public:
    // Notes the connection (its number) as logged on at node; a connection is on one node.
    void add(int connection, qint32 node);
    void remove(int connection);
    // The connections on any of nodes, in ascending order of their numbers (the order in which
    // the broker accepted them); nodes holds no node twice.
    template <typename Nodes>
    std::vector<int> on(const Nodes &nodes) const;

private:
    QHash<qint32, std::vector<int>> m_byNode; // each in ascending order
    QHash<int, qint32> m_nodeOf;
};

template <typename Nodes>
std::vector<int> LogonIndex::on(const Nodes &nodes) const
{
    std::vector<int> out;
    qsizetype lists = 0;
    for (const qint32 node : nodes) {
        const auto found = m_byNode.constFind(node);
        if (found == m_byNode.cend())
            continue;
        out.insert(out.end(), found->begin(), found->end());
        ++lists;
    }
    if (lists > 1)
        std::sort(out.begin(), out.end());
    return out;
}

} // namespace testsupport
