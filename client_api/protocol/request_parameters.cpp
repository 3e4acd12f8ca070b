/*
 * Builds a request's parameter list by writing texts into a list that starts filled with the
 * protocol's default parameter, one slot per call in call order. Every typed writer turns its
 * value into text and passes it to put, which holds the position counter and the bound.
 */
#include "client_api/protocol/request_parameters.h"

#include "general/protocol.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"

namespace orbiton {

// Filling the list to MaxParameters up front fixes its length, so list() returns every slot
// however many writers ran.
RequestParameters::RequestParameters()
    : m_params(qdg::CDataProtocol::MaxParameters, qdg::CDataProtocol::ParameterDefaultValue())
{
}

RequestParameters &RequestParameters::put(QString text)
{
    // A write past the last slot throws before anything changes, so the slots already written keep
    // their texts.
    if (m_next >= m_params.size())
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("a request holds at most %1 parameters").arg(m_params.size()));
    m_params[m_next++] = std::move(text);
    return *this;
}

RequestParameters &RequestParameters::text(const QString &value) { return put(value); }
RequestParameters &RequestParameters::plain(qint64 value) { return put(platform::numberText(value)); }
RequestParameters &RequestParameters::withSignPlace(qint64 value) { return put(platform::numberTextWithSign(value)); }
RequestParameters &RequestParameters::real(double value) { return put(platform::numberText(value)); }
RequestParameters &RequestParameters::rounded(double value)
{
    return put(platform::numberText(platform::roundHalfEven(value, 2)));
}
RequestParameters &RequestParameters::flag(bool value) { return put(value ? QStringLiteral("1") : QStringLiteral("0")); }
RequestParameters &RequestParameters::value(const QVariant &value) { return put(platform::strictVariantText(value)); }

} // namespace orbiton
