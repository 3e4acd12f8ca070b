#pragma once
// The price cells of the lists that follow the prices (market watch, Trade, Net Trade): a new
// price is written with a colour that tells which way it moved.

#include "terminal/shell/report_model.h"

#include <QColor>

namespace marvane::pricecells {

inline const QColor Rose(0, 160, 0);
inline const QColor Fell(255, 0, 0);

// The market watch's way: green when the price rose, red when it fell; equal keeps its colour.
inline void writeMovingPrice(ReportModel &rows, int row, int column, double price, NumberShape shape)
{
    const double old = rows.number(row, column).value_or(0);
    if (old < price)
        rows.setTextColor(row, column, Rose);
    else if (old > price)
        rows.setTextColor(row, column, Fell);
    rows.setNumber(row, column, price, shape);
}

// A position's current price: red when it fell, green otherwise, comparing the prices as their
// texts show them. Returns the new price as its text shows it.
inline double writeCurrentPrice(ReportModel &rows, int row, int column, double price, NumberShape shape)
{
    const double shown = shape.shown(price);
    const bool fell = rows.number(row, column).value_or(0) > shown;
    rows.setNumber(row, column, price, shape);
    rows.setTextColor(row, column, fell ? Fell : Rose);
    return shown;
}

} // namespace marvane::pricecells
