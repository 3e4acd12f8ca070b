// Buffers kept from one receipt or message to the next give their memory back after a large
// message, so that one large message does not hold it for the life of a session.

#include "general/framing.h"
#include "general/low_level_tokens.h"
#include "general/process.h"

#include <gtest/gtest.h>

namespace qdg {

// Reads CProcess's command buffer and parameter span list directly so their capacity can be
// checked after use.
class ProcessProbe
{
public:
    static qsizetype commandCapacity(const CProcess &p) { return p.m_command.capacity(); }
    static qsizetype spanCapacity(const CProcess &p) { return p.m_paramSpans.capacity(); }
};

namespace framing {

class FrameSplitterProbe
{
public:
    static qsizetype keptCapacity(const FrameSplitter &s)
    {
        return s.m_buffer.capacity() + s.m_following.capacity() + s.m_readOut.capacity();
    }
};

} // namespace framing
} // namespace qdg

using qdg::framing::FrameSplitter;
using qdg::framing::FrameSplitterProbe;
using qdg::framing::KeptBufferCapacity;

TEST(KeptBuffers, TheSplitterAndItsRowsGiveBackWhatALargeMessageTook)
{
    // 1 << 20 is 1048576 characters, far above the kept limit.
    const QString large = QString(1 << 20, u'x');
    const struct
    {
        const char *what;
        QStringList receipts;
        qsizetype messages;
    } cases[] = {
        {"in one receipt", {large + "+3!par"}, 1},
        {"in many receipts", {large.left(1000), large.mid(1000, 500000), large.mid(500000) + "+3!", "par"}, 1},
        {"with a large message after it", {large + "+3!" + large + "+3!p", "ar"}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FrameSplitter splitter;
        QStringList rows;
        qsizetype total = 0;
        for (const QString &receipt : c.receipts)
            total += splitter.splitInto(receipt, rows);
        EXPECT_EQ(total, c.messages);
        EXPECT_LE(FrameSplitterProbe::keptCapacity(splitter), KeptBufferCapacity);
        EXPECT_EQ(splitter.pending(), "par");

        // "t+3!" completes the pending "part", and every row the splitter wrote must also stay
        // within the cap.
        EXPECT_EQ(splitter.splitInto(QStringLiteral("t+3!"), rows), 1);
        EXPECT_EQ(rows.first(), "part");
        for (const QString &row : rows)
            EXPECT_LE(row.capacity(), KeptBufferCapacity);
    }
}

TEST(KeptBuffers, TheMessageObjectGivesBackWhatALargeMessageTook)
{
    qdg::CProcess message;
    const QString parameters = QStringLiteral("G)_1234567890").repeated(30000);
    message.DefineProcessByCommand(1, qdg::lowlevel::wireString(qdg::RESULT_TOKEN).toString() + "s?<" + parameters);
    ASSERT_EQ(message.Parameters(), 30000);
    message.DefineProcessByCommand(1, qdg::lowlevel::wireString(qdg::RESULT_TOKEN).toString() + "s?<G)_OK");
    EXPECT_EQ(message.ParameterValue(1), "OK");
    EXPECT_LE(qdg::ProcessProbe::commandCapacity(message), KeptBufferCapacity);
    EXPECT_LE(qdg::ProcessProbe::spanCapacity(message), 1024);
}
