#include "general/protocol.h"

#include <gtest/gtest.h>

using qdg::CDataProtocol;

namespace {

QStringList messages(CDataProtocol &protocol, const QString &receipt)
{
    QStringList rows;
    const qint32 n = protocol.SplitBuffer(receipt, rows);
    EXPECT_EQ(rows.size(), n + 1);
    EXPECT_TRUE(rows.last().isEmpty());
    rows.removeLast();
    return rows;
}

// A recorded stream: handshakes, prices, multi-row results, an empty message, a lone '+' and
// terminator look-alikes ("+3", "3!") inside values.
QString recordedStream()
{
    const QString price = QString::fromLatin1(R"(Pq7&w(2Lr;9dZ^x]Vb=Yt4nM_es?<G)_EURUSDG)_1.0841G)_1.0843)");
    QString s;
    s += qdg::lowlevel::wireString(qdg::CONNECT_HANDCHAKE_TOKEN).toString() + QStringLiteral("s?<+3!");
    s += price + QStringLiteral("+3!");
    s += qdg::lowlevel::wireString(qdg::RESULT_TOKEN).toString() + QStringLiteral("s?<G)_1R,@aR,@+3G)_3!x+3!");
    s += QStringLiteral("+3!"); // an empty message
    s += price + QStringLiteral("+") + QStringLiteral("+3!");
    s += QStringLiteral("tail without end +3");
    return s;
}

} // namespace

TEST(SplitBuffer, DocumentedCases)
{
    {
        CDataProtocol p; // two complete messages and half of a third
        EXPECT_EQ(messages(p, "a+3!b+3!ha"), QStringList({"a", "b"}));
        EXPECT_EQ(p.PendingText(), "ha");
        EXPECT_EQ(messages(p, "lf+3!"), QStringList({"half"}));
        EXPECT_EQ(p.PendingText(), "");
    }
    {
        CDataProtocol p; // no terminator: nothing, and everything is kept
        EXPECT_EQ(messages(p, "abc"), QStringList());
        EXPECT_EQ(p.PendingText(), "abc");
        p.ClearBuffer();
        EXPECT_EQ(p.PendingText(), "");
        EXPECT_EQ(messages(p, ""), QStringList()); // empty buffer, empty receipt
    }
    {
        CDataProtocol p; // two leading terminators: the first is dropped, an empty message comes first
        EXPECT_EQ(messages(p, "+3!+3!a+3!"), QStringList({"", "a"}));
    }
    {
        CDataProtocol p; // a terminator arriving in two halves
        EXPECT_EQ(messages(p, "a+3"), QStringList());
        EXPECT_EQ(messages(p, "!b+"), QStringList({"a"}));
        EXPECT_EQ(messages(p, "3"), QStringList());
        EXPECT_EQ(messages(p, "!"), QStringList({"b"}));
    }
    {
        CDataProtocol p; // the leading terminator counts at the start of the stream, also when split
        EXPECT_EQ(messages(p, "+"), QStringList());
        EXPECT_EQ(messages(p, "3!x+3!"), QStringList({"x"}));
        p.ClearBuffer();
        EXPECT_EQ(messages(p, "+3!y+3!"), QStringList({"y"}));
    }
}

TEST(SplitBuffer, EveryCutGivesTheMessagesOfTheWholeStream)
{
    const QString stream = recordedStream();
    CDataProtocol whole;
    const QStringList expected = messages(whole, stream);
    ASSERT_EQ(expected.size(), 5);
    EXPECT_EQ(expected[3], "");
    EXPECT_EQ(whole.PendingText(), "tail without end +3");

    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        CDataProtocol p;
        QStringList got = messages(p, stream.left(cut));
        got += messages(p, stream.mid(cut));
        EXPECT_EQ(got, expected) << "cut at " << cut;
        EXPECT_EQ(p.PendingText(), whole.PendingText());
    }
    CDataProtocol bytewise;
    QStringList got;
    for (QChar c : stream)
        got += messages(bytewise, QString(c));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(bytewise.PendingText(), whole.PendingText());
}

TEST(SplitBuffer, LongMessagesInSmallReceipts)
{
    CDataProtocol p;
    const QString big = QString(200000, u'+'); // many terminator starts that never complete
    QStringList got;
    for (qsizetype at = 0; at < big.size(); at += 1000)
        got += messages(p, big.mid(at, 1000));
    EXPECT_TRUE(got.isEmpty());
    got += messages(p, "3!");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].size(), big.size() - 1);
}

// The splitter read directly: receipts appended before the previous one is read out, and views
// that must outlive the switch from one receipt to the next.
TEST(FrameSplitter, ReceiptsAppendedBeforeReadingOutGiveTheSameMessages)
{
    const QString stream = recordedStream() + QStringLiteral("x+3!");
    CDataProtocol whole;
    const QStringList expected = messages(whole, stream);

    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        for (qsizetype second = cut;; second = std::min(second + 7, stream.size())) {
            qdg::framing::FrameSplitter splitter;
            QStringList got;
            QStringView message;
            splitter.append(stream.left(cut));
            while (splitter.next(message))
                got.append(message.toString());
            splitter.append(stream.mid(cut, second - cut));
            if (second < stream.size())
                splitter.append(stream.mid(second)); // the one before is not read out yet
            QList<QStringView> views;
            while (splitter.next(message))
                views.append(message);
            for (QStringView view : views) // still readable after every later next()
                got.append(view.toString());
            EXPECT_EQ(got, expected) << "cuts at " << cut << " and " << second;
            EXPECT_EQ(splitter.pending(), whole.PendingText());
            if (second == stream.size())
                break;
        }
    }
}

// Many messages in one receipt (more than the splitter finds in one search), through a row list
// that is kept from one receipt to the next, as the connection keeps it.
TEST(SplitBuffer, KeptRowListGivesEveryMessageAndLeavesCopiesAlone)
{
    QString receipt;
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        expected.append(QStringLiteral("Ts?<G)_%1").arg(QString(i % 17, u'v')));
        receipt += expected.last() + QStringLiteral("+3!");
    }
    CDataProtocol p;
    QStringList rows;
    ASSERT_EQ(p.SplitBuffer(receipt, rows), 300);
    const QString kept = rows[299]; // a copy the caller holds on to
    rows.removeLast();
    EXPECT_EQ(rows, expected);

    // Fewer rows than the list holds, then more: no stale row, no lost one.
    ASSERT_EQ(p.SplitBuffer("a+3!bb+3!", rows), 2);
    EXPECT_EQ(rows, QStringList({"a", "bb", ""}));
    ASSERT_EQ(p.SplitBuffer(receipt, rows), 300);
    rows.removeLast();
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(kept, expected[299]);
}
