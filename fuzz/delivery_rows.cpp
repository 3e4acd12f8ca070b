// Feeds arbitrary row sets to an API object as the data client's delivery-item answer: lines
// are rows, "|" separates cells. A row set that cannot be read may raise a Fault to its
// caller; a crash, another exception or a sanitizer report is a bug. The rows attach to a
// small symbol list loaded afresh, twice, so a second answer meets the sets the first one built.
#include "client_api/facade/client_api.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "fuzz/loop_runtime.h"
#include "platform/fault.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/support/symbol_list_row.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    qdc::ResultRows rows;
    for (const QString &line : text.split(QLatin1Char('\n')))
        rows << line.split(QLatin1Char('|'));

    // One API object serves every input: built per input, it took most of the time of a run.
    // Each input loads the symbol list afresh, which drops the item sets of the last input.
    static fuzzsupport::LoopConnection *connection = nullptr;
    static orbiton::COrbitonClientAPI api(fuzzsupport::loopRuntime(connection));
    testsupport::SymbolListRow seven, eight;
    seven.id = QStringLiteral("7");
    eight.id = QStringLiteral("8");
    eight.name = QStringLiteral("GBPUSD");
    orbiton::ClientApiProbe::symbolsManager(api).SymbolsRecieved(false, {seven.cells(), eight.cells()}, 2, 35);
    for (int pass = 0; pass < 2; ++pass) {
        try {
            orbiton::ClientApiProbe::dataClient(api).DeliveryItemsRecieved.raise(false, rows, qint32(rows.size()),
                                                                                qint16(7));
        } catch (const platform::Fault &) {
        }
    }
    for (qint32 id : {7, 8, 9})
        (void)api.GetDeliveryItems(id);
    return 0;
}
