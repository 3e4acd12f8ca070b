#pragma once
// A sum of money figures that cannot drift: each figure counts as the whole cents its money text
// shows, and the cents add up as integers, so the sum is the sum of what the rows show whatever
// the order or number of figures. A figure beyond kestro::MoneyBound (or no finite number) has
// no cents to keep and is added as it is.

#include <QtGlobal>

namespace marvane {

class MoneySum
{
public:
    void add(double figure);
    double value() const;

private:
    qint64 m_cents = 0;
    double m_beyond = 0; // figures beyond the bound, and cents that no longer fit
};

} // namespace marvane
