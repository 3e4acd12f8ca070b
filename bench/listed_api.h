#pragma once
// A logged-on API object for the terminal's benchmarks: it knows one symbol (id 7,
// "EURUSD"), optionally positions in it, and answers every request with success.

#include "client_api/facade/value_objects.h"
#include "terminal/sessions/client_api.h"
#include "trading/model/client_param.h"
#include "trading/model/open_position.h"
#include "trading/model/symbol.h"

#include <memory>
#include <optional>
#include <vector>

namespace benchsupport {

using namespace marvane;

// A logged-on API object that knows one symbol and answers every request with success.
class ListedApi final : public ClientApi
{
public:
    explicit ListedApi(double offset) : m_offset(offset)
    {
        auto symbol = std::make_shared<kestro::CSymbol>();
        symbol->setID(SymbolId);
        symbol->setName(QStringLiteral("EURUSD"));
        symbol->setPipLocation(-4);
        auto param = std::make_shared<kestro::CClientParamCl>();
        param->setSymbol(symbol);
        param->setParent(param);
        m_symbol.setSymbolParam(param);
        m_model = symbol;
        m_param = param;
    }
    static constexpr qint32 SymbolId = 7;

    void SetLoginInfo(const QString &, const QString &, const QString &, qint32) override {}
    void Login() override {}
    void Disconnect() override {}
    bool LogedOn() const override { return true; }
    CallingResultsEnum SelectAccount(qint32) override { return orbiton::SuccessResult; }
    CallingResultsEnum AccountSummaries(qint32, double &, double &, double &, double &, double &, double &,
                                        double &) override
    {
        return orbiton::InvalidAccountResult;
    }
    qint16 SymbolsCount() const override { return 1; }
    std::optional<COSymbol> SymbolByIndex(qint16 i) const override { return i == 1 ? found() : std::nullopt; }
    std::optional<COSymbol> SymbolByID(qint32 id) const override
    {
        return id == SymbolId ? found() : std::nullopt;
    }
    std::optional<COSymbol> SymbolByName(const QString &name) const override
    {
        return name == QLatin1String("EURUSD") ? found() : std::nullopt;
    }
    qint32 OpenPositionsCount() const override { return qint32(m_positions.size()); }
    std::optional<COOpenPosition> OpenPositionByIndex(qint16 i) const override
    {
        return i >= 1 && i <= qint16(m_positions.size()) ? std::optional(m_positions[size_t(i - 1)]) : std::nullopt;
    }
    std::optional<COOpenPosition> OpenPositionByTicket(qint32) const override { return std::nullopt; }
    qint32 OrdersCount() const override { return 0; }
    std::optional<COOrder> OrderByIndex(qint16) const override { return std::nullopt; }
    std::optional<COOrder> OrderByID(qint32) const override { return std::nullopt; }
    double GMTOffset() const override { return 0; }
    double ServerGMTOffset() const override { return 0; }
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

    // A position in the symbol.
    COOpenPosition addPosition(qint32 ticket, double lots, double price)
    {
        auto position = std::make_shared<kestro::COpenPosition>();
        position->setTicket(ticket);
        position->setType_no(kestro::BuyType);
        position->setLots(lots);
        position->setSymbolParam(m_param);
        position->setPrice(price);
        COOpenPosition view;
        view.setOpenPos(position);
        m_positions.push_back(view);
        return view;
    }
    const COSymbol &symbol() const { return m_symbol; }
    kestro::CSymbol &model() { return *m_model; }

private:
    std::optional<COSymbol> found() const { return m_symbol; }
    double m_offset;
    COSymbol m_symbol;
    std::shared_ptr<kestro::CSymbol> m_model;
    std::shared_ptr<kestro::CClientParam> m_param;
    std::vector<COOpenPosition> m_positions;
};


} // namespace benchsupport
