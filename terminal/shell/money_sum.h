#pragma once
// A sum of money figures that cannot drift: each figure counts as the whole cents its money text
// shows (NumberShape::money, fifteen significant digits), and the cents add up as integers wide
// enough for any number of figures, so the sum is the sum of what the rows show whatever the
// order, number or size of the figures. A figure beyond kestro::MoneyBound (or no finite number)
// has no cents to keep and is added as it is.

#include <QString>

namespace marvane {

class MoneySum
{
public:
    void add(double figure);
    // The double nearest the sum.
    double value() const;
    // The sum's money text ("1,234,567.89", as a money cell shows a figure), made from the
    // cents themselves.
    QString text() const;
    // Whether the money text of value() is text(): the money text writes fifteen significant
    // digits, so only a sum below 10^13 in magnitude shows all of its cents that way.
    bool valueShowsCents() const;

private:
    __int128 m_cents = 0;
    double m_beyond = 0; // figures beyond the bound
};

} // namespace marvane
