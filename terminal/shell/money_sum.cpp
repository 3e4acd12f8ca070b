#include "terminal/shell/money_sum.h"

#include "trading/model/model_numbers.h"

#include <cmath>

namespace marvane {

void MoneySum::add(double figure)
{
    if (!kestro::keepsCents(figure)) {
        m_beyond += figure;
        return;
    }
    // The cents the figure's money text shows (halves away from zero): the product is exact in
    // the wider type, so the rounding is that of the figure's own binary value.
    const qint64 cents = std::llround(static_cast<long double>(figure) * 100);
    // 1024 figures at the bound fit; past that the sum holds more than cents can tell anyway.
    qint64 sum = 0;
    if (__builtin_add_overflow(m_cents, cents, &sum)) {
        m_beyond += double(m_cents) / 100;
        sum = cents;
    }
    m_cents = sum;
}

double MoneySum::value() const
{
    return double(m_cents) / 100 + m_beyond;
}

} // namespace marvane
