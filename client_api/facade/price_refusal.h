#pragma once
// The prices the client API refuses where they enter, in a price or high/low text or in the
// symbol list of a load: a price that is no finite number, or one the figures cannot hold (a
// money figure it makes would leave kestro::MoneyBound, beyond which cents are lost). A refused
// price is never stored, and no event carries it.

#include <QString>
#include <QStringView>

#include <optional>

namespace kestro {
class CSymbol;
}

namespace orbiton {

// A text that names no finite number: "NaN", "inf", "Infinity" (signed or not, any letter case)
// or digits beyond the number range. Any other text, a number or not, is none.
bool isNonFiniteText(QStringView text);

// Why the symbol cannot take `price` (a bid, ask, high or low); none when it can. Every figure of
// a position on the symbol is the profit the model computes from the price, its contract size,
// its lots and a reference rate: a price whose profit of one lot at the symbol's own contract
// size (from 0, at a rate of 1) is beyond kestro::MoneyBound makes every figure of a lot or more
// lose its cents. The figures of the accounts that hold the symbol are the model's to check.
std::optional<QString> priceFault(const kestro::CSymbol &symbol, double price);

// The refusal of a price as the journal and a dropped session name it:
// "Price refused: EURUSD 1e308 (the figures cannot hold it)".
QString priceRefusalText(const QString &symbol, const QString &value, const QString &reason);

// The reasons of a refusal.
QString notFiniteReason();
QString figuresReason();

} // namespace orbiton
