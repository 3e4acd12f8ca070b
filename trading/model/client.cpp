/*
 * Holds one client-tree node: its owned collections, its weak link to the parent and its
 * per-symbol parameters. A comma-separated parameter list is read into parallel arrays by
 * ReadClientParams. ApplyClientParams then passes each known symbol to AddParam, which creates or
 * updates one object per symbol id, and links the objects once all of them exist. RefreshSymbols
 * points alerts and parameters at reloaded symbol objects. Deallocate tears everything down and
 * marks the node released; the destructor also runs it.
 */
#include "trading/model/client.h"

#include "platform/fault.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/model/accounts.h"
#include "trading/model/alerts.h"
#include "trading/model/client_param.h"
#include "trading/model/client_refs.h"
#include "trading/model/model_numbers.h"
#include "trading/model/reference_set.h"
#include "trading/model/symbols.h"

namespace kestro {

// The four owned collections exist from construction, so callers can use them without a null check
// until Deallocate.
CClient::CClient()
    : m_accounts(std::make_shared<CAccounts>())
    , m_childrenClients(std::make_shared<CClientRefs>())
    , m_alerts(std::make_shared<CAlerts>())
    , m_params(std::make_shared<CClientParams>())
{
}

CClient::~CClient()
{
    CClient::Deallocate();
}

std::shared_ptr<CClient> CClient::Parent() const
{
    return liveTarget(m_parent);
}

QString CClient::FullName() const
{
    QString name = m_firstName;
    for (const QString *part : {&m_secondName, &m_thirdName, &m_lastName}) {
        // Example: first "Ann", second empty, third "B" and last "Cole" give "Ann B Cole"; an
        // empty first name still leaves a leading blank before the next part.
        if (!part->isEmpty())
            name += u' ' + *part;
    }
    return name;
}

std::shared_ptr<CClientParam> CClient::SymbolParam(qint32 SymbolID) const
{
    return m_params ? m_params->Item(idKey(SymbolID)) : nullptr;
}

std::shared_ptr<CClientParam> CClient::AddParam(const QVariant &Spread, qint16 SourcePlus, double Commission,
                                                double MaxLots, double MinLots, double LimitOff, double StopOff,
                                                qint16 PriceOffset, const std::shared_ptr<CSymbol> &Symbol,
                                                bool DontModifiy, bool ForSureAdd, qint16 ClientOrServer)
{
    if (!Symbol)
        objectNotSet();
    std::shared_ptr<CClientParam> param;
    // ForSureAdd skips the lookup and goes straight to Add, which gives no object when the
    // symbol's id is already listed.
    if (!ForSureAdd)
        param = m_params->Item(idKey(Symbol->ID()));
    // Example with ForSureAdd and symbol 7 named twice: the first entry creates the object, the
    // second gets none from Add, finds the first by id and overwrites it, so the last entry's
    // values win.
    if (!param) {
        param = m_params->Add(Spread, SourcePlus, Commission, MaxLots, MinLots, LimitOff, StopOff, PriceOffset,
                              Symbol, ClientOrServer);
        if (param)
            DontModifiy = true; // just created with these values
        else if (ForSureAdd)
            param = m_params->Item(idKey(Symbol->ID())); // a list naming one symbol twice: the repeat updates
    }
    if (!param)
        objectNotSet();
    if (!DontModifiy) {
        param->setSpread(Spread);
        param->setSourcePlus(SourcePlus);
        param->setCommission(Commission);
        param->setMaxLots(MaxLots);
        param->setMinLots(MinLots);
        param->setLimitOffset(LimitOff);
        param->setStopOffset(StopOff);
        param->setPriceOffset(PriceOffset);
    }
    // Rebinding runs even when the values are left alone.
    param->setSymbol(Symbol);
    return param;
}

void CClient::RefreshClientParams(const QString &Params, const CSymbols &Symbols,
                                  const std::shared_ptr<CGenerals> &Generals, bool ForSureAdd, qint16 ClientOrServer)
{
    // The same reading as CGenerals::SplitClientParameters, which keeps no state between lists.
    Q_UNUSED(Generals);
    ClientParameterArrays list;
    const qint32 count = ReadClientParams(Params, ForSureAdd, list);
    ApplyClientParams(list, count, Symbols, ForSureAdd, ClientOrServer);
}

qint32 CClient::ReadClientParams(const QString &Params, bool ForSureAdd, ClientParameterArrays &list) const
{
    try {
        return splitClientParameters(Params, list);
    } catch (const platform::Fault &) {
        // A list for a new node is read symbol by symbol instead: one unreadable cell must not
        // cost the node, and with it every account the server sends for it later.
        if (!ForSureAdd)
            throw;
        return readParamsBySymbol(Params, list);
    }
}

void CClient::ApplyClientParams(const ClientParameterArrays &list, qint32 count, const CSymbols &Symbols,
                                bool ForSureAdd, qint16 ClientOrServer)
{
    for (qint32 i = 0; i < count; ++i) {
        // Entries for symbols missing from Symbols are skipped silently.
        const auto symbol = Symbols.Item(idKey(list.symbolId[i]));
        if (!symbol)
            continue;
        // DontModifiy is passed false, so a symbol that already has an object takes the list's
        // values.
        AddParam(list.spread[i], list.sourcePlus[i], list.commission[i], list.maxLots[i], list.minLots[i],
                 list.limitOffset[i], list.stopOffset[i], list.priceOffset[i], symbol, false, ForSureAdd,
                 ClientOrServer);
    }
    // Linking runs once after the loop, when every object of the list exists.
    m_params->SetParamsRefParams();
}

qint32 CClient::readParamsBySymbol(const QString &Params, ClientParameterArrays &out) const
{
    constexpr qsizetype groupSize = 9;
    const QStringList cells = Params.split(u',');
    out = ClientParameterArrays();
    for (qsizetype first = 0; first < cells.size(); first += groupSize) {
        // mid gives fewer than nine cells for a short final group; for 20 cells the groups hold 9,
        // 9 and 2.
        const QStringList group = cells.mid(first, groupSize);
        ClientParameterArrays one;
        try {
            if (group.size() == groupSize && splitClientParameters(group.join(u','), one) == 1) {
                out.symbolId << one.symbolId;
                out.spread << one.spread;
                out.sourcePlus << one.sourcePlus;
                out.limitOffset << one.limitOffset;
                out.stopOffset << one.stopOffset;
                out.commission << one.commission;
                out.maxLots << one.maxLots;
                out.minLots << one.minLots;
                out.priceOffset << one.priceOffset;
                continue;
            }
        } catch (const platform::Fault &) {
        }
        // The first cell that keeps the group unreadable: with it and every later cell set to 0
        // the group reads. A group cut short names its first missing cell.
        qsizetype bad = group.size();
        if (group.size() == groupSize) {
            // Example with only cell 4 unreadable: zeroing from cell 9 down to cell 5 still fails,
            // and zeroing from cell 4 reads, so bad is 3 and the log names cell 4. If no probe
            // reads, bad ends at 0 and the log names the first cell.
            for (bad = groupSize - 1; bad > 0; --bad) {
                QStringList probe = group;
                for (qsizetype k = bad; k < groupSize; ++k)
                    probe[k] = QStringLiteral("0");
                try {
                    splitClientParameters(probe.join(u','), one);
                    break;
                } catch (const platform::Fault &) {
                }
            }
        }
        qWarning("Client %d: the parameters of symbol \"%s\" are left out; cell %d (\"%s\") cannot be read",
                 m_clientId, qUtf8Printable(group.value(0)), int(bad + 1), qUtf8Printable(group.value(bad)));
    }
    return qint32(out.symbolId.size());
}

void CClient::RefreshSymbols(const CSymbols &Symbols)
{
    if (m_alerts) {
        // Each alert is rebound by the id it kept, not through its old symbol object.
        for (const auto &alert : m_alerts->NewEnum())
            alert->setSymbol(Symbols.Item(idKey(alert->SymbolID())));
    }
    if (m_params) {
        // Only parameters whose symbol is in the new set are rebound; others keep their previous
        // symbol object.
        for (const auto &symbol : Symbols.Items()) {
            if (const auto param = m_params->Item(idKey(symbol->ID())))
                param->setSymbol(symbol);
        }
    }
}

void CClient::InitializeParams(const CSymbols &, qint16)
{
}

void CClient::Deallocate()
{
    // Set first, so isReleased already reports true while the collections are torn down.
    m_released = true;
    SafeRelease(m_accounts);
    SafeRelease(m_alerts);
    SafeRelease(m_childrenClients);
    SafeRelease(m_params);
    m_parent.reset();
}

} // namespace kestro
