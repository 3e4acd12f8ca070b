#pragma once
// The fifty parameter texts of one request, written from p1 on in order. Positions are fixed:
// every parameter a request leaves out holds "!&NS&!", and a written empty text stays empty.
// Each text form comes from the platform's number and variant conversions.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace orbiton {

class RequestParameters
{
public:
    RequestParameters();

    // The caller's text unchanged, also when empty.
    RequestParameters &text(const QString &value);
    // Decimal digits, "-" before negatives: 5 -> "5", -1 -> "-1".
    RequestParameters &plain(qint64 value);
    // One blank in front of zero and positive values: 5 -> " 5", 0 -> " 0", -3 -> "-3".
    RequestParameters &withSignPlace(qint64 value);
    // The number text of a real: 0.1 -> "0.1", 2 -> "2", "." whatever the locale.
    RequestParameters &real(double value);
    // A money figure rounded to 2 decimals, halves to even, in the real form: 0.125 -> "0.12".
    RequestParameters &rounded(double value);
    // "1" / "0".
    RequestParameters &flag(bool value);
    // A number in the real form, a text unchanged, an empty value as "". A Null value has no
    // text: a TypeMismatch fault, raised before anything is sent.
    RequestParameters &value(const QVariant &value);

    const QStringList &list() const { return m_params; }

private:
    RequestParameters &put(QString text);

    QStringList m_params;
    qsizetype m_next = 0;
};

} // namespace orbiton
