// The token table: every id, the wire strings the server fixes byte for byte, the rules every
// wire string obeys, and the lookups through CTokens.

#include "trading/infrastructure/data_protocol.h"
#include "trading/infrastructure/token_table.h"
#include "trading/infrastructure/tokens.h"

#include "test_helpers.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>

using namespace kestro;

namespace {

// The server's own strings, kept here as a second copy so that a slip in the library's table shows.
const std::map<int, const char *> kServerStrings = {
    {0, R"~(FM5WL\oA;:.O4T@nK1]bWe/h2u)~"},
    {1, R"~(&&fBI++0%_OR4JbcDpb(X_.FD9)~"},
    {2, R"~(NuRqZG]&c^L.4=f%Ncg=vg\pnE)~"},
    {3, R"~(+tg^D4//MD*9YkL1oA=d4H5nVA)~"},
    {4, R"~(m\(;OX^:;E?YZCJ<csR,7nZ?C?)~"},
    {5, R"~(6K1e(>_-@XsFB2BoE(wIa90Wu`)~"},
    {6, R"~(LYa6T>1wvWP.At0T@HUj9m(Bjn)~"},
    {7, R"~(DaCGK3.kCB33ts':!0eAa@!F2v)~"},
    {8, R"~(ZQ+wY<s&%K_?x[SadXnL^B-D2L)~"},
    {9, R"~(a+R4O.<bmW[Sq.AiC+78xEIg,O)~"},
    {10, R"~(<S5m<@g\WMEo!N.X1a[51h.Hm*)~"},
    {11, R"~(N=f-OxrVgBBYfH?HCg&3ZW''`c)~"},
    {12, R"~(I@?`9P1Eonfmpr]Cxq-ro!i>RT)~"},
    {13, R"~(rk/HS2KU(b6!%lcT6^2QXx:YM()~"},
    {14, R"~(/eC*J5)u1N7itLb8$-8S`L4kfw)~"},
    {102, R"~(wg^Ea9@GtxY?*A'GuPLv4=C9M-)~"},
    {103, R"~(ClTrN>m770?!bj9^DhbG'E>_<g)~"},
    {104, R"~(.su6s+wXUps6l'2c6BCO8T3'o*)~"},
    {106, R"~(Ei0*!.B1wmTa-7#ief>H3gR23A)~"},
    {107, R"~(S?OFS%Q3usxjEgx70^Z>]**:DR)~"},
    {108, R"~(wcTV8Mfl)PE'H^LDtwUOW(19).)~"},
    {109, R"~(EQRe$D&<VNU>qdSFa/&6ct?]f$)~"},
    {110, R"~(fK3UptZ?[u!t':Th$%R<EMaH=')~"},
    {111, R"~(DSdTZhEg`^a1e'6ti415r77_[e)~"},
    {112, R"~(c<i`o4@Q@2#X-&XjyF1LvdsKQ\)~"},
    {113, R"~($Zp>+Fd@EbG`M09(w9W;l=f0;')~"},
    {115, R"~(9E?vNTI#B-Z.2B)W^GF>^3$n$I)~"},
    {116, R"~(aci3JmiEI?shPPX(77&9u=Y@A=)~"},
    {117, R"~(23FW6]TV'$.6DT:jpOC!7/Yw<6)~"},
    {119, R"~(.YVlA%M%AH;v^ZWO#`<w:A=@5U)~"},
    {120, R"~(&E+-<xV9EJ&IGt90M?NC7&YAQn)~"},
    {121, R"~(FUB&*--c8-$]kNgwO&X=9]DB3n)~"},
    {127, R"~(dr%i59%pw8P?32,ROz(2XI:j<v)~"},
    {130, R"~(![r)e$ux(]00v^n,.1#=p6^f(F)~"},
    {131, R"~(5'fi>Ex^Lj>.pMfW?uA;4eo*pW)~"},
    {132, R"~(oc=Pi.fFP'%jw]Zt+BLp/iZ4%q)~"},
    {133, R"~(b_1&62v0Zp87dcC.S+8l[IR5!7)~"},
    {134, R"~(s%l(`8s%ULnHwi'TMfev-\]eLE)~"},
    {136, R"~(a[r)eCux(]40v^nne1#=p&(F)~"},
    {137, R"~(TANJTe=8m7./60OuC;\5]=%t9\)~"},
    {138, R"~(xBAI`7meI,26xa=_:<.=Jr$d'X)~"},
    {139, R"~(r9d5^V1eh['I)[eI#OVl<9VA!Y)~"},
    {140, R"~(Z.]tdt.;`7ttkp1r*fasIp/LBU)~"},
    {141, R"~($Aa'5&j?evgK]!(>6G>YFkIHW\)~"},
    {142, R"~(x$Q%V/LHxUc:pk=mN3nKw#vk:3)~"},
    {143, R"~(U[r)%CuW((40vcnne1!=p&(F)~"},
    {144, R"~(j[r)%suWa(401cnne4!=%&(,m)~"},
    {145, R"~(a]9u1s%n%KJ*)A%uxS!WbCR/[3)~"},
    {153, R"~(UlQvAX-b_mi[8HU'+t7nS2m3<%)~"},
    {156, R"~(BjaHkiXE-[,!;T?MQ:3G4Aw>@v)~"},
    {160, R"~(HN7Y>Yj>7+h@S7Do=4(;t#r24W)~"},
    {169, R"~(AJ'5#8aOi&^]2JejoH7?dl0E<@)~"},
    {177, R"~($D3+Uv%'D\gQ,ADuNUhd8&F(*I)~"},
    {178, R"~(fS'ERV0f^X+4pgJhAou6\I#t$1)~"},
    {180, R"~(Iq],%4_m\?57omJ+VUe:=xO=L:)~"},
    {182, R"~(9<b6%W/6P!cI3=%'&r$vi>3KZ,)~"},
    {192, R"~(D'CGK3.kCB33ts':!0EAa@!F6v)~"},
    {202, R"~(k[[3-'hl*[c.,/k<V,#j*[NC]K)~"},
    {204, R"~(Zb+wY>s&%K_?X[SadXnL^B-D2L)~"},
    {205, R"~(5+=SmjP'82x8-D1RnT_vwOAojG)~"},
    {214, R"~(Kf^aDW]7agh*E$Lw6_;KwX1'W))~"},
    {215, R"~(qdMmeERNOi1eX.Pu[Svf$-DAvP)~"},
    {224, R"~(.YVlA%M%AH;vAZWO#`<w:A=@5U)~"},
    {243, R"~(G7;Rh@QGU'C/pot[&X?r3_mA([)~"},
    {245, R"~(':tMoMR)&Cr72IN9p4r9Lw-)s4)~"},
    {248, R"~(W)neP@5Qu$UL@OBZR+7BUQQsdc)~"},
    {250, R"~(Kf^ADW]7Dgh*ECLw6_;K4X1'v))~"},
    {253, R"~($P#)r2=SZrbek(4caQ1sEi6E;E)~"},
    {254, R"~(1g?!iut6;5>cwhu2v`io:38(@?)~"},
    {255, R"~(7D<CpTTC_v6/C4r-_i]H=ZISi`)~"},
    {256, R"~(e7)2_Un['JWYn/L>a9h^7jOXF^)~"},
    {257, R"~(.wG2^<k)!\'V'u(5H7/Ep+.s/,)~"},
    {259, R"~(Q_g_\0*teVf50p_9e,6=s#^dMh)~"},
    {260, R"~(+Cgi15@/D,@F)mqRI[%n]j?o2k)~"},
    {265, R"~(un7.$R\]=;o$INYk0;`Le$'xm9)~"},
    {268, R"~(,naEvRY^mk.E84Sc\u\c#*mJ4d)~"},
    {276, R"~(uepcZ$@u_22_jq!X6@lhct$_%B)~"},
    {306, R"~(H>WAsa&?BS6sE9r_sK=g&)^4Ad)~"},
    {311, R"~(3<9L[+Raq])[dH-i\h!SW^Oc+9)~"},
    {312, R"~(fJ'5#8AOi&^]6JejoH7?dl0E</)~"},
    {313, R"~(I\],%L_m\?57omJLVUe:=HO=L:)~"},
    {314, R"~(9<b6%W/6P!cI3=%'&r$va>3KZ,)~"},
};

// No wire string may contain any of these, in any letter case. Among them, "R,@" is CRow's default
// cell delimiter, "+3!" ends each message in the TCP stream, and "s?<" and "&h," follow the token
// in a framed request.
const char *const kMarkers[] = {"s?<", "&h,", "G)_", "+3!", "!&NS&!", "%$#InVaLID", "R,@"};

} // namespace

// For each id, the library's string must equal this copy exactly, and TokenID must map that string
// back to the id, so both directions of the lookup are checked.
TEST(TokenTable, ServerStringsAreByteExact)
{
    // Pins the map's size, so an entry lost from the copy fails here instead of silently going
    // unchecked.
    ASSERT_EQ(kServerStrings.size(), 82u);
    const CTokens tokens;
    for (const auto &[id, text] : kServerStrings) {
        // fromLatin1 maps each byte to the code point of the same value, so the comparison is byte
        // for byte.
        const QString wire = QString::fromLatin1(text);
        EXPECT_EQ(tokens.TokenDescription(qint16(id)), wire) << id;
        EXPECT_EQ(tokens.TokenID(wire), id) << id;
    }
}

// The catalog has 201 entries. Their ids lie in 0–14 or 101–317, so 15, 100 and the gaps are
// absent. Every label is non-empty, and exactly two entries carry the placeholder "UNDEFINED".
TEST(TokenTable, CatalogHoldsEveryIdWithNameAndLabel)
{
    const auto catalog = TokenTable::catalog();
    ASSERT_EQ(catalog.size(), 201u);
    QSet<qint32> ids;
    QSet<QString> names;
    int ownLabels = 0;
    for (const TokenInfo &info : catalog) {
        ids.insert(info.id);
        names.insert(QString::fromLatin1(info.name));
        EXPECT_TRUE((info.id >= 0 && info.id <= 14) || (info.id >= 101 && info.id <= 317)) << info.id;
        EXPECT_FALSE(QString::fromLatin1(info.label).isEmpty()) << info.id;
        if (QString::fromLatin1(info.label) != QLatin1String("UNDEFINED"))
            ++ownLabels;
    }
    // Set sizes equal to the catalog size show that no id or name repeats.
    EXPECT_EQ(ids.size(), 201);
    EXPECT_EQ(names.size(), 201);
    EXPECT_EQ(ownLabels, 199);
    EXPECT_FALSE(ids.contains(15));
    EXPECT_EQ(GENERATE_DEMO_ACCOUNT, 177);
    EXPECT_EQ(MW_DATA_TOKEN, 317);
    EXPECT_EQ(ROUT_SERVER_TOKEN, 14);
}

// Every wire string, read through CDataProtocol, must be 9 to 31 characters long. Its characters
// must lie between '!' (33) and '{' (123), so it holds no blank. It must contain none of the
// markers. Exactly 186 strings have length 26.
TEST(TokenTable, EveryWireStringObeysTheRulesOfForm)
{
    const CDataProtocol protocol;
    QStringList all;
    int ofLength26 = 0;
    for (const TokenInfo &info : TokenTable::catalog()) {
        const QString wire = protocol.TokenDescription(qint16(info.id));
        // Names the token in every failure raised inside this loop body.
        SCOPED_TRACE(info.name);
        EXPECT_GE(wire.size(), 9);
        EXPECT_LE(wire.size(), 31);
        for (QChar c : wire)
            EXPECT_TRUE(c.unicode() >= 33 && c.unicode() <= 123) << wire.toStdString();
        for (const char *marker : kMarkers)
            EXPECT_FALSE(wire.contains(QLatin1String(marker), Qt::CaseInsensitive)) << marker;
        ofLength26 += wire.size() == 26;
        all.append(wire);
    }
    EXPECT_EQ(ofLength26, 186);
    // All different, and none the beginning of another.
    for (qsizetype i = 0; i < all.size(); ++i) {
        for (qsizetype j = 0; j < all.size(); ++j) {
            if (i != j) {
                EXPECT_FALSE(all[j].startsWith(all[i])) << all[i].toStdString() << " / " << all[j].toStdString();
            }
        }
    }
}

namespace kestro {

// Runs CDataProtocol::reportDuplicates over any QStringList instead of the library's own table.
class DataProtocolProbe
{
public:
    static QStringList duplicatesOf(const QStringList &table)
    {
        QStringList shown;
        // The first callback maps an index to its text (QStringList::value gives an empty string
        // out of range), the count bounds the indices, and the last callback collects each
        // reported text in order.
        CDataProtocol::reportDuplicates([&](qint32 id) { return table.value(id); }, qint32(table.size()),
                                        [&](const QString &text) { shown << text; });
        return shown;
    }
};

} // namespace kestro

// The library's own table reports nothing. On the sample tables, each ordered pair of equal
// non-empty entries is reported once: one pair shows twice, and three equal entries show 3×2 = 6
// times. The two empty strings are ignored.
TEST(TokenTable, TableAgreesWithItselfOnUniqueness)
{
    int shown = 0;
    CDataProtocol().TestUniquness([&](const QString &) { ++shown; });
    EXPECT_EQ(shown, 0);

    // The report itself: each equal pair shows twice, empty entries never.
    const struct
    {
        QStringList table;
        QStringList shown;
    } cases[] = {
        {{"a", "b", "a", "", ""}, {"a", "a"}},
        {{"a", "b", "c"}, {}},
        {{"x", "x", "x"}, {"x", "x", "x", "x", "x", "x"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kestro::DataProtocolProbe::duplicatesOf(c.table), c.shown) << c.table.join(u',').toStdString();
}

// Ids 0 through 14 each map to a string and back to themselves.
TEST(TokenTable, LowLevelAndDemoStringsResolveThroughTheTable)
{
    const CTokens tokens;
    for (qint16 id = 0; id <= 14; ++id) {
        const QString wire = tokens.TokenDescription(id);
        EXPECT_EQ(tokens.TokenID(wire), id == 0 ? 0 : id) << id;
    }
    // The general library keeps this string under 15; the table knows it only as 177.
    EXPECT_EQ(tokens.TokenID(QString::fromLatin1(R"~($D3+Uv%'D\gQ,ADuNUhd8&F(*I)~")), GENERATE_DEMO_ACCOUNT);
    // Id 15 has no string in this table.
    EXPECT_EQ(tokens.TokenDescription(15), QString());
}

// TokenID gives 0 for an empty string, for UNDEFINED's own string, for a one-letter case change
// and for extra text appended. Matching is therefore exact and case-sensitive.
TEST(TokenTable, UnknownTextsGiveZero)
{
    const CTokens tokens;
    EXPECT_EQ(tokens.TokenID(QString()), 0);
    EXPECT_EQ(tokens.TokenID(tokens.TokenDescription(UNDEFINED)), 0);
    QString login = tokens.TokenDescription(LOGIN_TOKEN);
    EXPECT_EQ(tokens.TokenID(login), LOGIN_TOKEN);
    // "&&fBI..." with the I in lower case.
    login[4] = login[4].toLower();
    EXPECT_EQ(tokens.TokenID(login), 0);
    // A wire string followed by more text is a different token string.
    EXPECT_EQ(tokens.TokenID(tokens.TokenDescription(LOGIN_TOKEN) + QLatin1Char('x')), 0);
}

// Ids up to 350 that have no entry give an empty string. 351 and negative ids raise Subscript, so
// the valid indices are 0 through 350.
TEST(TokenTable, DescriptionsOfGapsAndOutOfRangeIds)
{
    const CTokens tokens;
    EXPECT_EQ(tokens.TokenDescription(146), QString());
    EXPECT_EQ(tokens.TokenDescription(350), QString());
    EXPECT_FAULT(tokens.TokenDescription(351), platform::FaultKind::Subscript);
    EXPECT_FAULT(tokens.TokenDescription(-1), platform::FaultKind::Subscript);
}

// Several ids share one label: 264 and 305, 135 and 255, 166 and 257. Ids without an entry,
// negative, beyond the table, or 15 give "UNDEFINED" rather than raising a Fault as
// TokenDescription does.
TEST(TokenTable, Labels)
{
    const CTokens tokens;
    const std::pair<qint16, const char *> cases[] = {
        {0, "UNDEFINED"},        {1, "Logging on"},          {14, "Change server"},
        {275, "UNDEFINED"},      {264, "Client parameter"},  {305, "Client parameter"},
        {135, "Update open position"}, {255, "Update open position"},
        {166, "Delete close position"}, {257, "Delete close position"},
        {177, "Open demo account"}, {146, "UNDEFINED"},      {-5, "UNDEFINED"},
        {400, "UNDEFINED"},      {15, "UNDEFINED"},
    };
    for (const auto &[id, label] : cases)
        EXPECT_EQ(tokens.TokenPublicDescription(id), QLatin1String(label)) << id;
}
