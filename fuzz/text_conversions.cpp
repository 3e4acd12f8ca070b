// Text conversions of the general library fed with arbitrary text: dates, lists, formats and
// substitution must give a result or a Fault, never crash.
#include "general/string_values.h"
#include "platform/date_format.h"
#include "platform/date_reading.h"
#include "platform/fault.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const qdg::CStringValues sv;
    // The separator is the text's first character, so the list splitters meet their own separator
    // inside the input; empty text falls back to a comma.
    const QString sep = text.isEmpty() ? QStringLiteral(",") : text.left(1);
    // Only the two date parsers are wrapped: a Fault from any call after them ends the run.
    try {
        // Each parser gets its own copy, so whatever it does to its argument leaves text as read
        // for the later calls.
        QString copy = text;
        sv.ToDateTime(copy, QStringLiteral("/"), QStringLiteral(":"));
    } catch (const platform::Fault &) {
    }
    try {
        QString copy = text;
        sv.ToDate(copy, sep);
    } catch (const platform::Fault &) {
    }
    QString rest;
    sv.equal_one_of(QStringLiteral("1"), text, sep);
    sv.get_first_val(text, rest, sep);
    // k from -1 to 3 takes in a negative index and zero as well as ordinary positions.
    for (qint16 k = -1; k < 4; ++k)
        sv.get_element(text, k, sep);
    sv.NumberToString(text);
    sv.ToCurrencyVal(text, true);
    sv.DateToString(text, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    if (const auto date = platform::readDateText(text))
        platform::formatDateTime(*date, text);
    // A fixed date runs the formatter with text as its pattern even when text reads as no date.
    platform::formatDateTime(QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)), text);
    // The first 8 characters and the 4 after them become the two other arguments, so they come
    // from the same input.
    sv.Translate(text, text.left(8), text.mid(8, 4));
    return 0;
}
