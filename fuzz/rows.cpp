// Feeds arbitrary text to every row and comma-list splitter. Faults are the documented way
// to refuse a malformed row; anything else (a crash, a sanitizer report) is a bug.
#include "platform/fault.h"
#include "trading/infrastructure/row_codecs.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

template <typename Split>
void tryOne(Split split)
{
    try {
        split();
    } catch (const platform::Fault &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    kestro::PosRow pos;
    kestro::OrderRow order;
    kestro::OrderAuditRow audit;
    kestro::HistoryRow history;
    kestro::ClientParameterArrays params;
    kestro::ClosedPositionArrays closed;
    tryOne([&] { kestro::splitPosRow(text, pos); });
    tryOne([&] { kestro::splitOrderRow(text, order); });
    tryOne([&] { kestro::splitOrderAuditRow(text, audit); });
    tryOne([&] { kestro::splitHistoryRow(text, history); });
    tryOne([&] { kestro::splitClientParameters(text, params); });
    tryOne([&] { kestro::splitClosesPos(text, closed); });
    return 0;
}
