#pragma once
// The shape of a figure kept as a number in a report cell: how its text is made when a view or
// a reader asks, and the number that text shows. The texts are those the terminal's writers
// made before they kept numbers: money through CStringValues::ToCurrencyVal (two decimals,
// thousands separators), money percent with a "%" after it, plain number text, and a price
// through its symbol's price format (FormatPrice) at a pip location.

#include <QString>

namespace marvane {

class NumberShape
{
public:
    enum class Kind : char { Money, MoneyPercent, Plain, Price };

    static constexpr NumberShape money() { return NumberShape(Kind::Money, 0); }
    static constexpr NumberShape moneyPercent() { return NumberShape(Kind::MoneyPercent, 0); }
    static constexpr NumberShape plain() { return NumberShape(Kind::Plain, 0); }
    // A price with its symbol's pip location (the count of decimals, as the symbol keeps it).
    static constexpr NumberShape price(qint16 pipLocation) { return NumberShape(Kind::Price, pipLocation); }

    Kind kind() const { return m_kind; }
    qint16 pipLocation() const { return m_pipLocation; }

    // The cell's text for the value.
    QString text(double value) const;
    // The number the text shows, as reading the text back would give it, without making the
    // text: money rounded to its two decimals, plain to its fifteen digits, a price to its
    // decimals. A value that shows no number (a price that is not finite) gives 0.
    double shown(double value) const;

    friend constexpr bool operator==(NumberShape, NumberShape) = default;

private:
    constexpr NumberShape(Kind kind, qint16 pipLocation) : m_kind(kind), m_pipLocation(pipLocation) {}

    Kind m_kind;
    qint16 m_pipLocation;
};

} // namespace marvane
