/*
 * Tests CDataProtocol's framing and parsing, the fixed wire strings of the built-in token ids, and
 * CRow's joining of cells. A frame is the token's wire string, then s?<, then for requests the
 * session id and &h,, then each parameter after G)_, ending with +3!. Ids become strings through
 * an optional token table, with built-in strings as the fallback. Reading goes the other way,
 * starting from the text before the token end marker.
 */
#include "general/protocol.h"
#include "platform/fault.h"
#include "tests/general/sample_tokens.h"

#include <QDateTime>
#include <gtest/gtest.h>

using qdg::CDataProtocol;
using qdg::CRow;
namespace lowlevel = qdg::lowlevel;

namespace {

QString wire(qint16 id)
{
    return lowlevel::wireString(id).toString();
}

std::shared_ptr<testsupport::SampleTokens> sampleTokens(bool negativeForUnknown = false)
{
    return std::make_shared<testsupport::SampleTokens>(negativeForUnknown);
}

} // namespace

TEST(LowLevelTokens, WireStringsAreByteExact)
{
    // Latin-1 bytes of ids 0 to 15.
    const char *expected[] = {
        "464d35574c5c6f413b3a2e4f3454406e4b315d6257652f683275",
        "26266642492b2b30255f4f52344a626344706228585f2e464439",
        "4e7552715a475d26635e4c2e343d66254e63673d76675c706e45",
        "2b74675e44342f2f4d442a39596b4c316f413d643448356e5641",
        "6d5c283b4f585e3a3b453f595a434a3c6373522c376e5a3f433f",
        "364b3165283e5f2d405873464232426f45287749613930577560",
        "4c596136543e31777657502e417430544048556a396d28426a6e",
        "446143474b332e6b434233337473273a21306541614021463276",
        "5a512b77593c7326254b5f3f785b536164586e4c5e422d44324c",
        "612b52344f2e3c626d575b53712e4169432b3738784549672c4f",
        "3c53356d3c40675c574d456f214e2e5831615b3531682e486d2a",
        "4e3d662d4f7872566742425966483f48436726335a5727276063",
        "49403f60395031456f6e666d70725d4378712d726f21693e5254",
        "726b2f4853324b5528623621256c6354365e325158783a594d28",
        "2f65432a4a352975314e3769744c6238242d3853604c346b6677",
        "2444332b55762527445c67512c4144754e556864382646282a49",
    };
    // Each of the 16 built-in ids has a fixed string, compared byte for byte as hex; ids outside 0
    // to 15 give an empty string.
    for (qint16 id = 0; id < 16; ++id)
        EXPECT_EQ(wire(id).toLatin1().toHex(), QByteArray(expected[id])) << "id " << id;
    EXPECT_TRUE(lowlevel::wireString(16).isEmpty());
    EXPECT_TRUE(lowlevel::wireString(-1).isEmpty());
}

TEST(CDataProtocol, ExampleFramesAreByteExact)
{
    CDataProtocol protocol;
    // Requests carry the session id set here. The Error frame carries none and sends the error
    // code as its only parameter.
    protocol.SetSID(12);
    EXPECT_EQ(protocol.Request(qdg::RESULT_LOST_TOKEN, {QStringLiteral("7")}),
              QString::fromLatin1(R"(NuRqZG]&c^L.4=f%Ncg=vg\pnEs?<12&h,G)_7+3!)"));
    EXPECT_EQ(protocol.Error(qdg::UNKNOWN_COMMAND_ERR), QString::fromLatin1(R"(6K1e(>_-@XsFB2BoE(wIa90Wu`s?<G)_-501+3!)"));
}

TEST(CDataProtocol, WritesParametersUpToTheFirstNotSpecified)
{
    CDataProtocol protocol;
    const QString ns = CDataProtocol::ParameterDefaultValue();
    // Writing stops at the first not-specified value, and an empty value still writes its marker.
    EXPECT_EQ(protocol.Parameters({"a", ns, "c"}), "G)_a");
    EXPECT_EQ(protocol.Parameters({ns, "b"}), "");
    EXPECT_EQ(protocol.Parameters({"", "x"}), "G)_G)_x");
    EXPECT_EQ(protocol.Parameters({"a", "!&ns&!"}), "G)_aG)_!&ns&!"); // letter case counts
    // A request built before the session id is set carries -1; ids 16 to 99 have no string.
    EXPECT_EQ(protocol.Request(20, {}), "s?<-1&h,+3!");
    // Responses never carry a session id, even for a built-in token.
    EXPECT_EQ(protocol.Response(qdg::TIME_TOKEN, {"x"}), wire(13) + "s?<G)_x+3!");
}

TEST(CDataProtocol, WireStringOfApplicationAndUnknownIds)
{
    CDataProtocol protocol;
    EXPECT_EQ(protocol.TokenStringOfId(101), wire(0)); // no table
    protocol.SetTokens(sampleTokens());
    EXPECT_EQ(protocol.TokenStringOfId(testsupport::SampleTokens::Prices), "Pq7&w(2Lr;9dZ^x]Vb=Yt4nM_e");
    EXPECT_EQ(protocol.TokenStringOfId(999), wire(0)); // the table's fault is trapped
    EXPECT_EQ(protocol.TokenStringOfId(-3), wire(0));
    EXPECT_EQ(protocol.Response(999, {}), wire(0) + "s?<+3!");
}

TEST(CDataProtocol, RefusesParametersHoldingMarkers)
{
    CDataProtocol protocol;
    // A value containing +3! or G)_ makes both builders throw. Only exact markers count, so a
    // lower-case g)_ or a terminator split across two values passes.
    for (const QString bad : {"a+3!b", "G)_", "x G)_ y", "+3!"}) {
        EXPECT_THROW(protocol.Request(qdg::LOGIN_TOKEN, {"ok", bad}), platform::Fault) << bad.toStdString();
        EXPECT_THROW(protocol.Response(qdg::RESULT_TOKEN, {bad}), platform::Fault);
    }
    // After the not-specified marker nothing is written, so nothing is checked.
    EXPECT_NO_THROW(protocol.Request(qdg::LOGIN_TOKEN, {"ok", "!&NS&!", "+3!"}));
    EXPECT_NO_THROW(protocol.Request(qdg::LOGIN_TOKEN, {"g)_", "+3", "3!"}));
    // At most 50 parameters are accepted.
    EXPECT_THROW(protocol.Parameters(QStringList(51, "p")), platform::Fault);
    EXPECT_NO_THROW(protocol.Parameters(QStringList(50, "p")));
}

TEST(CDataProtocol, ReadsTokenIdsThroughTheTable)
{
    CDataProtocol protocol;
    protocol.SetTokens(sampleTokens());
    struct Case { QString cmd; qint16 id; };
    // TokenID looks up the text before the first s?< or S?<. Text with neither marker, or an empty
    // token, gives 0.
    const Case cases[] = {
        {wire(4) + "s?<G)_x", 4},
        {wire(4) + "S?<G)_x", 4}, // the token end is found whatever its letter case
        {wire(15) + "s?<1&h,", 177}, // the demo string is the table's 177
        {"Pq7&w(2Lr;9dZ^x]Vb=Yt4nM_es?<G)_1", testsupport::SampleTokens::Prices},
        {"nonsenses?<G)_1", 0},
        {wire(4) + "G)_x&h,", 0}, // no "s?<"
        {"", 0},
        {"s?<", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(protocol.TokenID(c.cmd), c.id) << c.cmd.toStdString();
}

TEST(CDataProtocol, BuiltInIdsAnswerWhenTheTableDoesNotKnowTheString)
{
    CDataProtocol protocol;
    // Without a table, or when the table has no answer, the built-in id of the string is used.
    // When the table does answer, its id wins, as wire(15) reading as 177 shows.
    EXPECT_EQ(protocol.TokenID(wire(8) + "s?<"), 8); // no table at all
    EXPECT_EQ(protocol.TokenID(wire(15) + "s?<"), 15);
    protocol.SetTokens(sampleTokens(true));
    EXPECT_EQ(protocol.TokenID(wire(15) + "s?<"), 177);
    EXPECT_EQ(protocol.TokenID(u"unknowns?<"), 0); // the UNDEFINED string is the table's 0
}

TEST(CDataProtocol, ReadsSessionIds)
{
    CDataProtocol protocol;
    struct Case { QString cmd; qint32 sid; };
    // RequestSID reads the text between the first lower-case s?< and the &h, after it as a number,
    // taking the leading digits and rounding a fraction. A missing s?<, an &h, before it or an
    // empty id gives -100, while letters alone give 0.
    const Case cases[] = {
        {"Ts?<12&h,G)_7", 12},
        {"Ts?<-4&h,", -4},
        {"Ts?<2.5&h,", 2}, // halves to even
        {"Ts?<7abc&h,", 7},
        {"Ts?<abc&h,", 0},
        {"Ts?<&h,G)_1", -100},  // empty session id
        {"TG)_1", -100},        // response without "s?<"
        {"T&h,G)_1", -100},     // no "s?<" even with "&h,"
        {"Ts?<G)_a", -100},     // response
        {"Ts?<G)_a&h,b", 0},    // a parameter holding "&h,"
        {"&h,Ts?<5", -100},     // "&h," before "s?<"
        {"TS?<5&h,", -100},     // the session id needs the exact marker
    };
    for (const auto &c : cases)
        EXPECT_EQ(protocol.RequestSID(c.cmd), c.sid) << c.cmd.toStdString();
    // An id beyond the 32-bit range throws instead of being cut down.
    EXPECT_THROW(protocol.RequestSID(u"Ts?<99999999999&h,"), platform::Fault);
}

TEST(CDataProtocol, ReadsParameters)
{
    CDataProtocol protocol;
    const QString invalid = CDataProtocol::InvalidParameter();
    EXPECT_EQ(invalid, "%$#InVaLID");
    // Values run from one G)_ to the next, so an &h, after a parameter stays inside it. Index 0
    // gives an empty text when a marker exists and the invalid text when none does; negative
    // indexes throw.
    const QString cmd = "Ts?<G)_aG)_G)_c&h,d";
    EXPECT_EQ(protocol.ParameterValue(cmd, 0), "");
    EXPECT_EQ(protocol.ParameterValue(cmd, 1), "a");
    EXPECT_EQ(protocol.ParameterValue(cmd, 2), "");
    EXPECT_EQ(protocol.ParameterValue(cmd, 3), "c&h,d");
    EXPECT_EQ(protocol.ParameterValue(cmd, 4), invalid);
    EXPECT_EQ(protocol.ParameterValue(u"Ts?<G)_", 1), ""); // a message ending in "G)_"
    for (int n : {0, 1, 2})
        EXPECT_EQ(protocol.ParameterValue(u"Ts?<", n), invalid); // no parameters at all
    EXPECT_EQ(protocol.ParameterValue(u"Ts?<g)_x", 1), invalid); // exact case
    EXPECT_THROW(protocol.ParameterValue(cmd, -1), platform::Fault);
}

TEST(CDataProtocol, ReadsLongMessages)
{
    // Positions far beyond 16 bits.
    CDataProtocol protocol;
    protocol.SetTokens(sampleTokens());
    // Every marker sits past position 65535: after 70000 token characters, after 100000 parameter
    // characters, and 40000 spaces into the session id, which still reads as 42.
    const QString longToken = QString(70000, u'x');
    EXPECT_EQ(protocol.TokenID(longToken + "s?<1&h,"), 0);
    const QString cmd = wire(4) + "s?<4&h,G)_" + QString(100000, u'v') + "G)_end";
    EXPECT_EQ(protocol.TokenID(cmd), 4);
    EXPECT_EQ(protocol.RequestSID(cmd), 4);
    EXPECT_EQ(protocol.ParameterValue(cmd, 2), "end");
    const QString farSid = wire(4) + "s?<" + QString(40000, u' ') + "42&h,";
    EXPECT_EQ(protocol.RequestSID(farSid), 42);
}

TEST(CDataProtocol, ErrorTextsAndDescriptions)
{
    CDataProtocol protocol;
    EXPECT_EQ(CDataProtocol::ErrorMSG(-500), "Invalid session ID");
    EXPECT_EQ(CDataProtocol::ErrorMSG(-501), "Undefined command");
    EXPECT_EQ(CDataProtocol::ErrorMSG(-502), "Invalid paramenter");
    EXPECT_EQ(CDataProtocol::ErrorMSG(0), "");
    // Without a table descriptions are empty; with one, unknown ids read UNDEFINED.
    EXPECT_EQ(protocol.TokenPublicDesc(4), "");
    protocol.SetTokens(sampleTokens());
    EXPECT_EQ(protocol.TokenPublicDesc(4), "LOW4");
    EXPECT_EQ(protocol.TokenPublicDesc(555), "UNDEFINED");
}

TEST(CRow, BuildsRowValues)
{
    // An empty row's value is null, and so is a row whose only cell is null. Otherwise cells are
    // joined as text with R,@: a null cell becomes empty, true becomes True and 2.5 keeps its
    // decimals.
    CRow row;
    EXPECT_EQ(row.RowVal().typeId(), QMetaType::Nullptr);
    row.AddCell(QVariant::fromValue(nullptr));
    EXPECT_EQ(row.RowVal().typeId(), QMetaType::Nullptr);
    row.AddCell(QStringLiteral("a"));
    row.AddCell(QStringLiteral("b"));
    EXPECT_EQ(row.RowVal().toString(), "aR,@b");
    row.AddCell(QVariant::fromValue(nullptr));
    row.AddCell(2.5);
    row.AddCell(true);
    EXPECT_EQ(row.RowVal().toString(), "aR,@bR,@R,@2.5R,@True");
    // NewRow starts over, and a single-cell row keeps the cell's own type instead of text.
    row.NewRow();
    row.AddCell(7);
    EXPECT_EQ(row.RowVal(), QVariant(7)); // the first cell is kept as given
    EXPECT_EQ(CRow::CellDelimiter(), "R,@");
}

TEST(CRow, CellsHoldingTheDelimiterAreRefusedAndDatesUseTheSystemText)
{
    CRow row;
    row.AddCell(QStringLiteral("a"));
    // A cell containing the delimiter throws InvalidArgument with the cell in the message, and the
    // row stays as it was.
    for (const QVariant &cell : {QVariant(QStringLiteral("bR,@c")), QVariant(QStringLiteral("R,@"))}) {
        try {
            row.AddCell(cell);
            ADD_FAILURE() << "no fault for " << cell.toString().toStdString();
        } catch (const platform::Fault &f) {
            EXPECT_EQ(f.kind(), platform::FaultKind::InvalidArgument);
            EXPECT_TRUE(f.message().contains(cell.toString()));
        }
    }
    EXPECT_EQ(row.RowVal().toString(), "a"); // nothing of a refused cell was added
    // In this setting a date comes out as 31/03/2024, and a date-time adds 14:05:09.
    row.AddCell(QDateTime(QDate(2024, 3, 31), QTime(14, 5, 9)));
    row.AddCell(QDate(2024, 3, 31));
    EXPECT_EQ(row.RowVal().toString(), "aR,@31/03/2024 14:05:09R,@31/03/2024");
}
