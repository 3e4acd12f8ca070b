#include "terminal/shell/money_sum.h"

#include "terminal/shell/number_shape.h"
#include "trading/infrastructure/string_values.h"
#include "trading/model/model_numbers.h"

#include <cmath>

namespace marvane {

void MoneySum::add(double figure)
{
    if (!kestro::keepsCents(figure)) {
        m_beyond += figure;
        return;
    }
    // The cents the figure's money text shows. The text writes fifteen significant digits: below
    // 10^13 down to the cent, from there on down to the tenth. The double of the shown number
    // lies within a cent of it, far nearer than the next step of its grid. 2^64 figures at the
    // bound still fit.
    const long double shown = NumberShape::money().shown(figure);
    m_cents += std::fabs(shown) < 1e13 ? std::llround(shown * 100) : std::llround(shown * 10) * 10;
}

double MoneySum::value() const
{
    return double(m_cents) / 100 + m_beyond; // the cents are exact below 2^53
}

bool MoneySum::valueShowsCents() const
{
    constexpr __int128 faithful = 1'000'000'000'000'000; // cents: fifteen digits
    return m_beyond == 0 && m_cents < faithful && m_cents > -faithful;
}

QString MoneySum::text() const
{
    if (m_beyond != 0 || valueShowsCents())
        return kestro::CStringValues().ToCurrencyVal(value(), true);
    unsigned __int128 cents = m_cents < 0 ? -static_cast<unsigned __int128>(m_cents) : m_cents;
    const unsigned fraction = unsigned(cents % 100);
    unsigned __int128 whole = cents / 100;
    // The whole part's digits from the right, a separator before every third.
    char digits[64];
    int n = 0;
    do {
        if (n % 4 == 3)
            digits[n++] = ',';
        digits[n++] = char('0' + unsigned(whole % 10));
        whole /= 10;
    } while (whole != 0);
    QString out;
    out.reserve(n + 4);
    if (m_cents < 0)
        out += QLatin1Char('-');
    while (n > 0)
        out += QLatin1Char(digits[--n]);
    out += QLatin1Char('.');
    out += QLatin1Char(char('0' + fraction / 10));
    out += QLatin1Char(char('0' + fraction % 10));
    return out;
}

} // namespace marvane
