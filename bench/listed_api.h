/*
 * A scripted ClientApi for benchmarks that always reports itself logged on and builds its symbol
 * list once, in the constructor. Each symbol model is wrapped in a client param that is its own
 * parent, and then in a view. Order calls and account selection return success, while account
 * summaries report an invalid account and no orders exist. Positions come only from addPosition,
 * which ties each one to the param of a symbol already built. raise() hands out the set listener,
 * or an idle one, so a benchmark can raise events before any listener is attached.
 */
#pragma once
// A scripted API object for the terminal's benchmarks, which link no test support.

#include "client_api/facade/value_objects.h"
#include "terminal/sessions/client_api.h"
#include "terminal/sessions/client_api_listener.h"
#include "trading/model/client_param.h"
#include "trading/model/open_position.h"
#include "trading/model/symbol.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace benchsupport {

using namespace marvane;

// A logged-on API object that knows its symbols (EURUSD, id 7, unless told otherwise) and
// answers every request with success.
class ListedApi final : public ClientApi
{
public:
    // The offset is what LimitOffset and StopOffset return for any symbol id. Each id and name
    // pair becomes one symbol with pip location -4; no bid or ask is set here.
    explicit ListedApi(double offset, const std::vector<std::pair<qint32, QString>> &symbols = {{SymbolId, "EURUSD"}})
        : m_offset(offset)
    {
        for (const auto &[id, name] : symbols) {
            auto symbol = std::make_shared<kestro::CSymbol>();
            symbol->setID(id);
            symbol->setName(name);
            symbol->setPipLocation(-4);
            auto param = std::make_shared<kestro::CClientParamCl>();
            param->setSymbol(symbol);
            // The param is made its own parent, the same way entry_conditions' makeSymbol builds
            // its symbol.
            param->setParent(param);
            COSymbol view;
            view.setSymbolParam(param);
            // The three vectors stay in step: index i of m_symbols, m_models and m_params is the
            // same symbol, which addPosition, symbol() and model() rely on.
            m_symbols.push_back(view);
            m_models.push_back(symbol);
            m_params.push_back(param);
        }
    }
    static constexpr qint32 SymbolId = 7;

    void SetLoginInfo(const QString &, const QString &, const QString &, qint32) override {}
    void Login() override {}
    void Disconnect() override {}
    bool LogedOn() const override { return true; }
    // Any id is stored unchecked; SelectedAccountID returns 0 until the first call.
    CallingResultsEnum SelectAccount(qint32 AccountID) override
    {
        m_selected = AccountID;
        return orbiton::SuccessResult;
    }
    qint32 SelectedAccountID() const override { return m_selected; }
    // The output arguments are left untouched.
    CallingResultsEnum AccountSummaries(qint32, double &, double &, double &, double &, double &, double &,
                                        double &) override
    {
        return orbiton::InvalidAccountResult;
    }
    qint32 SymbolsCount() const override { return qint32(m_symbols.size()); }
    std::optional<COSymbol> SymbolByIndex(qint32 i) const override
    {
        // Indices are 1-based: with two symbols, 1 and 2 answer, while 0 and 3 give nullopt.
        return i >= 1 && size_t(i) <= m_symbols.size() ? std::optional(m_symbols[size_t(i) - 1]) : std::nullopt;
    }
    std::optional<COSymbol> SymbolByID(qint32 id) const override
    {
        // Linear scan; when ids repeat, the first symbol listed wins.
        for (const COSymbol &symbol : m_symbols)
            if (symbol.ID() == id)
                return symbol;
        return std::nullopt;
    }
    std::optional<COSymbol> SymbolByName(const QString &name) const override
    {
        for (const COSymbol &symbol : m_symbols)
            if (symbol.Name() == name)
                return symbol;
        return std::nullopt;
    }
    qint32 OpenPositionsCount() const override { return qint32(m_positions.size()); }
    std::optional<COOpenPosition> OpenPositionByIndex(qint32 i) const override
    {
        // Also 1-based, in the order addPosition appended the positions.
        return i >= 1 && size_t(i) <= m_positions.size() ? std::optional(m_positions[size_t(i - 1)]) : std::nullopt;
    }
    // Positions added by addPosition are reachable only by index, never by ticket.
    std::optional<COOpenPosition> OpenPositionByTicket(qint32) const override { return std::nullopt; }
    qint32 OrdersCount() const override { return 0; }
    std::optional<COOrder> OrderByIndex(qint32) const override { return std::nullopt; }
    std::optional<COOrder> OrderByID(qint32) const override { return std::nullopt; }
    double GMTOffset() const override { return 0; }
    double ServerGMTOffset() const override { return 0; }
    // One offset for every symbol, so a benchmark sets the distances by choosing it at
    // construction.
    double LimitOffset(qint32) const override { return m_offset; }
    double StopOffset(qint32) const override { return m_offset; }
    CallingResultsEnum NewMarketOrder(OperationTypeEnum, qint32, double, const QString &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum NewLimitOrder(OperationTypeEnum, qint32, double, double, const QVariant &, const QVariant &,
                                     const QString &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum UpdateLimitOrder(qint32, double, double, const QVariant &, const QVariant &, const QString &,
                                        const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum DeleteLimitOrder(const QString &, const QString &) override { return orbiton::SuccessResult; }
    CallingResultsEnum NewSLTPOrder(qint32, double, const QVariant &, const QVariant &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum UpdateSLTPOrder(qint32, double, const QVariant &, const QVariant &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum DeleteSLTPOrder(const QString &, const QString &) override { return orbiton::SuccessResult; }
    CallingResultsEnum CloseMarketOrder(const QString &, const QString &, const QString &) override
    {
        return orbiton::SuccessResult;
    }
    CallingResultsEnum AcceptOrder(qint32) override { return orbiton::SuccessResult; }
    CallingResultsEnum RejectOrder(qint32) override { return orbiton::SuccessResult; }

    // A bought position in the first symbol, or in the symbol at that index.
    COOpenPosition addPosition(qint32 ticket, double lots, double price, size_t symbolIndex = 0)
    {
        auto position = std::make_shared<kestro::COpenPosition>();
        position->setTicket(ticket);
        position->setType_no(kestro::BuyType);
        position->setLots(lots);
        // at() throws std::out_of_range for a symbolIndex past the symbols given to the
        // constructor.
        position->setSymbolParam(m_params.at(symbolIndex));
        position->setPrice(price);
        COOpenPosition view;
        view.setOpenPos(position);
        m_positions.push_back(view);
        return view;
    }
    const COSymbol &symbol(size_t index = 0) const { return m_symbols.at(index); }
    // The model of the first symbol, for moving its prices from a benchmark.
    kestro::CSymbol &model() { return *m_models.front(); }
    // The listener, to raise an event on; an idle one while none is set.
    ClientApiListener &raise() { return listener() ? *listener() : m_idle; }

private:
    double m_offset;
    qint32 m_selected = 0;
    std::vector<COSymbol> m_symbols;
    std::vector<std::shared_ptr<kestro::CSymbol>> m_models;
    // Built as CClientParamCl and kept through the base pointer, for handing to positions.
    std::vector<std::shared_ptr<kestro::CClientParam>> m_params;
    std::vector<COOpenPosition> m_positions;
    // Returned by raise() while no listener is set, so events raised then go nowhere.
    IdleClientApiListener m_idle;
};

} // namespace benchsupport
