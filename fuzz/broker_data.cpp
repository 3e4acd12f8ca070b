// Feeds arbitrary text to the simulated broker's data-file reader and, when it takes the file,
// builds every answer the broker could give from it. A refused file is the documented outcome
// for bad text; anything else (a crash, a hang, a sanitizer report) is a bug.
#include "tests/support/broker/broker_answers.h"
#include "tests/support/broker/broker_data.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace testsupport;
    const BrokerDataResult read =
        parseBrokerData(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!read.data)
        return 0;
    const BrokerData &d = *read.data;
    variablesAnswer(d.variables);
    symbolRows(d);
    for (const BrokerUser &u : d.users) {
        privilegesAnswer(u);
        clientRows(d, u.id);
        accountRows(d, u.id);
    }
    for (const BrokerAccount &a : d.accounts) {
        complementAnswer(d, &a);
        summariesAnswer(&a);
        positionRows(d, a.id);
        orderRows(d, a.id);
    }
    return 0;
}
