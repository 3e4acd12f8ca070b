// Feeds arbitrary text through both price decoders at every group width from -1 to 5, over a
// small symbol table whose listeners read the changed symbol. Malformed text is contained by
// the decoders: a fault escaping, a crash or a sanitizer report is a bug. Every field is also
// read as a price both directly and strictly: the two must agree bit for bit.
#include "client_api/facade/price_number.h"
#include "client_api/facade/symbols_manager.h"
#include "platform/numbers.h"
#include "platform/runtime.h"
#include "tests/support/symbol_list_row.h"
#include "trading/model/symbols.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

testsupport::SymbolListRow row(const char *id, const char *name, const char *pipLocation, const char *isUsed)
{
    testsupport::SymbolListRow r;
    r.id = QLatin1String(id);
    r.name = QLatin1String(name);
    r.pipLocation = QLatin1String(pipLocation);
    r.isUsed = QLatin1String(isUsed);
    r.refId = QStringLiteral("1");
    return r;
}

orbiton::CSymbolsManager &manager()
{
    static const auto m = [] {
        auto made = std::make_unique<orbiton::CSymbolsManager>(platform::Runtime::system());
        const auto rows = testsupport::symbolListRows(
            {row("1", "USD", "-2", "1"), row("12", "EURUSD", "-4", "1"), row("14", "GBPUSD", "-4", "1"),
             row("17", "USDJPY", "-2", "1"), row("20", "XAUUSD", "100", "0"), row("-3", "NEG", "2", "1")});
        made->SymbolsRecieved(false, rows, qint32(rows.size()), 35);
        const auto read = [](std::shared_ptr<kestro::CSymbol> &s) {
            (void)s->FormatPrice(s->Bid());
            (void)s->FormatPrice(s->High());
        };
        made->DealWithChangedSymbolPrices.connect(read);
        made->SymbolHighLowChanged.connect(read);
        return made;
    }();
    return *m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QStringView field : QStringView(text).split(u',')) {
        const std::optional<double> direct = orbiton::priceNumber(field);
        const std::optional<double> strict = platform::strictDouble(field);
        if (direct.has_value() != strict.has_value() || (direct && std::memcmp(&*direct, &*strict, sizeof(double)) != 0))
            std::abort();
    }
    orbiton::CSymbolsManager &m = manager();
    for (qint16 width = -1; width <= 5; ++width) {
        m.setGWPricesStep(width);
        m.MarketDataReceived(text);
        m.HighLowDataReceived(text);
    }
    return 0;
}
