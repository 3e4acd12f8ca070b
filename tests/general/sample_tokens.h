#pragma once
// A small application token table for tests, benchmarks and fuzzing: the low-level strings
// under ids 0 to 14, the demo-account string under 177, and a few application tokens.
// Unknown strings give 0 (or a negative id when built with negativeForUnknown).

#include "general/itokens.h"
#include "general/low_level_tokens.h"
#include "platform/fault.h"

#include <QHash>
#include <QString>

namespace testsupport {

class SampleTokens : public qdg::ITokens
{
public:
    static constexpr qint16 Prices = 101;
    static constexpr qint16 AccountRows = 102;
    static constexpr qint16 Demo = 177;

    explicit SampleTokens(bool negativeForUnknown = false) : m_unknown(negativeForUnknown ? -1 : 0)
    {
        for (qint16 id = 0; id <= 14; ++id)
            add(id, qdg::lowlevel::wireString(id).toString(), QStringLiteral("LOW%1").arg(id));
        add(Demo, qdg::lowlevel::wireString(qdg::GENERATE_DEMO_ACCOUNT).toString(), QStringLiteral("DEMO"));
        add(Prices, QStringLiteral("Pq7&w(2Lr;9dZ^x]Vb=Yt4nM_e"), QStringLiteral("PRICES"));
        add(AccountRows, QStringLiteral("kT3!Hs@o%Zc*8Qy(NmW~4vF.jR"), QStringLiteral("ACCOUNTS"));
    }

    qint16 TokenID(const QString &tokenDesc) const override { return m_ids.value(tokenDesc, m_unknown); }
    QString TokenPublicDescription(qint16 tokenId) const override
    {
        return m_labels.value(tokenId, QStringLiteral("UNDEFINED"));
    }
    QString TokenDescription(qint16 tokenId) const override
    {
        if (!m_strings.contains(tokenId))
            throw platform::Fault(platform::FaultKind::Subscript, QStringLiteral("unknown token %1").arg(tokenId));
        return m_strings.value(tokenId);
    }

private:
    void add(qint16 id, const QString &wire, const QString &label)
    {
        m_ids.insert(wire, id);
        m_strings.insert(id, wire);
        m_labels.insert(id, label);
    }

    qint16 m_unknown;
    QHash<QString, qint16> m_ids;
    QHash<qint16, QString> m_strings;
    QHash<qint16, QString> m_labels;
};

} // namespace testsupport
