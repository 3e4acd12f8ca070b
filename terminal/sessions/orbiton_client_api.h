#pragma once
// The terminal's seam over the real client API: every member forwards to one
// orbiton::COrbitonClientAPI that this object owns, and every event of the API that the
// terminal handles calls the seam's listener with the same arguments. A fault out of the
// listener is trapped here and handed to its faultTrapped, except one out of the load's
// completion, which goes back to the API object. Destroying it destroys the API
// object without a Disconnect of its own; a session disconnects first.

#include "platform/event.h"
#include "terminal/sessions/client_api.h"
#include "terminal/sessions/client_api_listener.h"

#include <memory>
#include <vector>

namespace orbiton {
class COrbitonClientAPI;
}

namespace marvane {

class OrbitonClientApi final : public ClientApi
{
public:
    // The API object takes the terminal's runtime: clock, timers, connections and notifier.
    explicit OrbitonClientApi(const platform::Runtime &runtime);
    ~OrbitonClientApi() override;
    OrbitonClientApi(const OrbitonClientApi &) = delete;
    OrbitonClientApi &operator=(const OrbitonClientApi &) = delete;

    void SetLoginInfo(const QString &Username, const QString &Password, const QString &ServerIP,
                      qint32 ServerPort) override;
    void Login() override;
    void Disconnect() override;
    bool LogedOn() const override;
    qint32 SelectedAccountID() const override;
    CallingResultsEnum SelectAccount(qint32 AccountID) override;
    CallingResultsEnum AccountSummaries(qint32 AccountID, double &Balance, double &FltPL, double &Credit,
                                        double &Equity, double &marginReq, double &MarginLevel,
                                        double &EffMargin) override;
    qint32 SymbolsCount() const override;
    std::optional<COSymbol> SymbolByIndex(qint32 Index) const override;
    std::optional<COSymbol> SymbolByID(qint32 ID) const override;
    std::optional<COSymbol> SymbolByName(const QString &Name) const override;
    qint32 OpenPositionsCount() const override;
    std::optional<COOpenPosition> OpenPositionByIndex(qint32 Index) const override;
    std::optional<COOpenPosition> OpenPositionByTicket(qint32 Ticket) const override;
    qint32 OrdersCount() const override;
    std::optional<COOrder> OrderByIndex(qint32 Index) const override;
    std::optional<COOrder> OrderByID(qint32 OrderID) const override;
    double GMTOffset() const override;
    double ServerGMTOffset() const override;
    double LimitOffset(qint32 SymbolID) const override;
    double StopOffset(qint32 SymbolID) const override;
    CallingResultsEnum NewMarketOrder(OperationTypeEnum BuySell, qint32 SymbolID, double Lots,
                                      const QString &TransTag, const QString &Note) override;
    CallingResultsEnum NewLimitOrder(OperationTypeEnum OrderType, qint32 SymbolID, double Lots, double AtPrice,
                                     const QVariant &SL, const QVariant &TP, const QString &TransTag,
                                     const QString &Note) override;
    CallingResultsEnum UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice, const QVariant &SL,
                                        const QVariant &TP, const QString &TransTag, const QString &Note) override;
    CallingResultsEnum DeleteLimitOrder(const QString &OrderIDs, const QString &TransTag) override;
    CallingResultsEnum NewSLTPOrder(qint32 Ticket, double Lots, const QVariant &SL, const QVariant &TP,
                                    const QString &TransTag) override;
    CallingResultsEnum UpdateSLTPOrder(qint32 OrderID, double Lots, const QVariant &SL, const QVariant &TP,
                                       const QString &TransTag) override;
    CallingResultsEnum DeleteSLTPOrder(const QString &OrderIDs, const QString &TransTag) override;
    CallingResultsEnum CloseMarketOrder(const QString &Tickets, const QString &Lots, const QString &TransTag) override;
    CallingResultsEnum AcceptOrder(qint32 OrderID) override;
    CallingResultsEnum RejectOrder(qint32 OrderID) override;

    // The API object itself, whose own events a watcher (a test, a benchmark) may join: such a
    // slot runs after the listener has been told.
    orbiton::COrbitonClientAPI &apiObject() { return *m_api; }

private:
    void listenToApi();
    // Where a fault out of the listener goes: trapped here, or back to the API object, whose
    // connection trap drops the connection and logs in again, saying why (SessionDropped).
    enum class Faults { Trapped, DropConnection };
    // Tells the listener `told` with the arguments of every `event`; the link ends with this object.
    template <typename... Args, typename... Params>
    void tell(platform::Event<Args...> &event, void (ClientApiListener::*told)(Params...),
              Faults faults = Faults::Trapped);

    std::unique_ptr<orbiton::COrbitonClientAPI> m_api;
    std::vector<std::shared_ptr<void>> m_links; // after m_api: dropped before it
    // Lets a trapped fault tell whether the handler destroyed this object.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

// The program's factory: one OrbitonClientApi per account session.
ClientApiFactory orbitonClientApiFactory();

} // namespace marvane
