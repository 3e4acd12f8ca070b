#pragma once
// A symbols manager on a fake runtime, with the ids its two events reported, and short ways to
// load symbol-list rows and reach a symbol by id.

#include "client_api/facade/symbols_manager.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/symbol_list_row.h"
#include "trading/model/symbols.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbiton::test {

using testsupport::SymbolListRow;

// A row with the fields that tell symbols apart; everything else keeps its default.
inline SymbolListRow symbolRow(qint32 id, const QString &name, qint32 refId = 0, const QString &pipLocation = "-4",
                               const QString &bid = "1.2", const QString &ask = "1.2002")
{
    SymbolListRow r;
    r.id = QString::number(id);
    r.name = name;
    r.refId = QString::number(refId);
    r.pipLocation = pipLocation;
    r.bid = bid;
    r.ask = ask;
    return r;
}

class SymbolsManagerTest : public ::testing::Test
{
protected:
    SymbolsManagerTest()
    {
        manager.DealWithChangedSymbolPrices.connect(
            [this](std::shared_ptr<kestro::CSymbol> &s) { priced.push_back(s->ID()); });
        manager.SymbolHighLowChanged.connect(
            [this](std::shared_ptr<kestro::CSymbol> &s) { highLows.push_back(s->ID()); });
    }

    bool load(const QList<QStringList> &rows)
    {
        return manager.SymbolsRecieved(false, rows, qint32(rows.size()), rows.isEmpty() ? 0 : qint16(rows[0].size()));
    }
    bool load(std::initializer_list<SymbolListRow> rows) { return load(testsupport::symbolListRows(rows)); }

    std::shared_ptr<kestro::CSymbol> symbol(qint32 id) const
    {
        return manager.Symbols()->Item(QString::number(id));
    }
    QList<qint32> loadedIds() const
    {
        QList<qint32> ids;
        for (const auto &s : manager.Symbols()->Items())
            ids << s->ID();
        return ids;
    }

public: // reached from the cases of table tests
    testsupport::FakeRuntime fake;
    CSymbolsManager manager{fake.runtime()};
    std::vector<qint32> priced;
    std::vector<qint32> highLows;
};

} // namespace orbiton::test
