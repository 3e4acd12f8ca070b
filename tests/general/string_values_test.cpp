/*
 * Checks the CStringValues helpers through one shared const instance. The tests cover lookups in
 * delimited lists, variant-to-number and currency conversions, formatting and parsing of dates
 * (parts out of range roll over into the next unit), faults raised by malformed date text,
 * character access and translation, and the substitution coding. The substitution tests take their
 * alphabets from user settings, which the fixture redirects to a temporary directory so that no
 * real settings are read or written.
 */
#include "general/string_values.h"

#include "general/substitution_alphabets.h"
#include "platform/dates.h"
#include "platform/fault.h"
#include "platform/variants.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::Fault;
using platform::FaultKind;

// Every method used below is callable on a const object.
const qdg::CStringValues sv;

// Returns the kind of the Fault that the call throws. Any other exception passes through and fails
// the test.
FaultKind faultOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Fault &f) {
        return f.kind();
    }
    ADD_FAILURE() << "no fault";
    return FaultKind::Object;
}

TEST(StringValues, ListHelpers)
{
    const QString list = QStringLiteral("132,306,400");
    EXPECT_TRUE(sv.equal_one_of(QStringLiteral("306"), list, QStringLiteral(",")));
    EXPECT_TRUE(sv.equal_one_of(QStringLiteral("132"), list, QStringLiteral(",")));
    EXPECT_TRUE(sv.equal_one_of(QStringLiteral("400"), list, QStringLiteral(",")));
    // Matching is by whole element, so "30" does not match "306".
    EXPECT_FALSE(sv.equal_one_of(QStringLiteral("30"), list, QStringLiteral(",")));
    EXPECT_TRUE(sv.equal_one_of(QString(), QString(), QStringLiteral(",")));
    EXPECT_TRUE(sv.equal_one_of(QStringLiteral("7"), QStringLiteral("7"), QStringLiteral(",")));
    EXPECT_FALSE(sv.equal_one_of(QStringLiteral("a"), QStringLiteral("A,b"), QStringLiteral(","))); // exact case
    // a separator that matches only in another letter case ends the walk; nothing fails
    EXPECT_TRUE(sv.equal_one_of(QStringLiteral("xAy"), QStringLiteral("xAy"), QStringLiteral("a")));
    // An empty separator gives false even though "b" is an element of the list.
    EXPECT_FALSE(sv.equal_one_of(QStringLiteral("b"), QStringLiteral("a,b"), QString()));

    QString rest = QStringLiteral("unchanged");
    // Returns the text before the first separator and sets rest to the text after it. With no
    // separator, rest becomes empty.
    EXPECT_EQ(sv.get_first_val(QStringLiteral("abc"), rest, QStringLiteral(",")), QStringLiteral("abc"));
    EXPECT_EQ(rest, QString());
    // Only the first separator is removed, so the second ';' stays at the front of rest.
    EXPECT_EQ(sv.get_first_val(QStringLiteral("a;;b"), rest, QStringLiteral(";")), QStringLiteral("a"));
    EXPECT_EQ(rest, QStringLiteral(";b"));
    EXPECT_EQ(sv.get_first_val(QStringLiteral("3,5"), rest, QStringLiteral(",")), QStringLiteral("3"));
    EXPECT_EQ(rest, QStringLiteral("5"));

    const QString abc = QStringLiteral("a,b,c");
    // Elements are 1-based. Index 0 and indices past the last element give "-1", while an empty
    // element gives an empty string.
    const char *elements[] = {"-1", "a", "b", "c", "-1", "-1"};
    for (qint16 k = 0; k <= 5; ++k)
        EXPECT_EQ(sv.get_element(abc, k, QStringLiteral(",")), QString::fromLatin1(elements[k])) << k;
    EXPECT_EQ(sv.get_element(QStringLiteral("a,,c"), 2, QStringLiteral(",")), QString());

    // Positions are 1-based. With a last argument of 2, only the lower-case 'a' at 4 matches. With
    // 1, the 'A' at 2 matches as well. With 3 or 0 the result is 0.
    EXPECT_EQ(sv.inString(QStringLiteral("xAxa"), QStringLiteral("a"), 1, 2), QVariant(qint32(4)));
    EXPECT_EQ(sv.inString(QStringLiteral("xAxa"), QStringLiteral("a"), 4, 1), QVariant(qint32(2))); // Start unused
    EXPECT_EQ(sv.inString(QStringLiteral("xAxa"), QStringLiteral("a"), 1, 3), QVariant(qint32(0)));
    EXPECT_EQ(sv.inString(QStringLiteral("xAxa"), QStringLiteral("a"), 1, 0), QVariant(qint32(0)));
}

TEST(StringValues, NumberConversionsTable)
{
    struct Case
    {
        QVariant in;
        const char *number;   // NumberToString
        double value;         // StringToNumber
        const char *money;    // ToCurrencyVal with commas
        const char *plain;    // ToCurrencyVal without
    };
    // Each input goes through all five conversions, so a row pins down how they differ on the same
    // value.
    const Case cases[] = {
        {platform::nullVariant(), "", 0, "", ""},
        {QVariant(), "", 0, "", ""},
        {QVariant(QString()), "", 0, "", ""},
        {QVariant(QStringLiteral("abc")), "", 0, "", ""},
        {QVariant(QStringLiteral("2.50")), "2.5", 2.5, "2.50", "2.50"},
        {QVariant(1234567.891), "1234567.891", 1234567.891, "1,234,567.89", "1234567.89"},
        {QVariant(QStringLiteral(" 1,234.5 ")), "1", 1234.5, "1.00", "1.00"}, // "," ends a leading number
        {QVariant(-0.004), "-0.004", -0.004, "0.00", "0.00"},                 // never "-0.00"
        {QVariant(2.345), "2.345", 2.345, "2.35", "2.35"},                    // halves away from zero
        {QVariant(-1e15), "-1E+15", -1e15, "-1,000,000,000,000,000.00", "-1000000000000000.00"},
        {QVariant(7), "7", 7, "7.00", "7.00"},
        {QVariant(true), "", 0, "", ""},
        {QVariant(QDateTime(QDate(2009, 1, 1), QTime(0, 0))), "", 0, "", ""},
    };
    for (const auto &c : cases) {
        // The name only labels failures.
        const std::string name = c.in.toString().toStdString();
        EXPECT_EQ(sv.NumberToString(c.in), QString::fromLatin1(c.number)) << name;
        EXPECT_DOUBLE_EQ(sv.StringToNumber(c.in), c.value) << name;
        EXPECT_EQ(sv.ToCurrencyVal(c.in, true), QString::fromLatin1(c.money)) << name;
        EXPECT_EQ(sv.ToCurrencyVal(c.in, false), QString::fromLatin1(c.plain)) << name;
        const QVariant v = sv.NumberToVariant(c.in);
        // Numeric inputs become double variants holding the parsed value, and all others become
        // null.
        if (platform::isNumericValue(c.in))
            EXPECT_EQ(v, QVariant(c.value)) << name;
        else
            EXPECT_TRUE(platform::isNull(v)) << name;
    }
    EXPECT_EQ(sv.BooleanToString(true), QStringLiteral("TRUE"));
    EXPECT_EQ(sv.BooleanToString(false), QStringLiteral("FALSE"));
}

TEST(StringValues, DateConversions)
{
    const QDateTime moment(QDate(2009, 3, 5), QTime(14, 7, 9));
    // "mm" stands for the month and "nn" for the minutes: 5 March 2009 14:07:09 prints as
    // 05/03/2009 14:07:09.
    EXPECT_EQ(sv.DateToString(moment, QStringLiteral("dd/mm/yyyy hh:nn:ss")), QStringLiteral("05/03/2009 14:07:09"));
    EXPECT_EQ(sv.DateToString(QDate(2009, 3, 5), QStringLiteral("mmm d")), QStringLiteral("Mar 5"));
    // Date text is read day first before it is formatted.
    EXPECT_EQ(sv.DateToString(QStringLiteral("25/12/2008 14:30"), QStringLiteral("yyyy-mm-dd hh:nn")),
              QStringLiteral("2008-12-25 14:30"));
    // Inputs that are not dates, including numbers, give an empty string rather than a fault.
    for (const QVariant &notDate : {platform::nullVariant(), QVariant(), QVariant(QString()), QVariant(5),
                                    QVariant(QStringLiteral("soon"))})
        EXPECT_EQ(sv.DateToString(notDate, QStringLiteral("dd")), QString());

    // ToDate trims its argument in place and reads day/month/year. Month 13 of 2009 rolls over to
    // January 2010, giving 5 January 2010.
    QString text = QStringLiteral("  5/13/2009  ");
    EXPECT_EQ(sv.ToDate(text, QStringLiteral("/")), platform::wallClock(QDate(2010, 1, 5), QTime(0, 0)));
    EXPECT_EQ(text, QStringLiteral("5/13/2009"));
    // Day 0 of March is the last day of February, and the two-digit year 09 becomes 2009.
    text = QStringLiteral("0-3-09");
    EXPECT_EQ(sv.ToDate(text, QStringLiteral("-")), platform::wallClock(QDate(2009, 2, 28), QTime(0, 0)));

    // Empty text gives midnight, 1 January 1900.
    text = QString();
    EXPECT_EQ(sv.ToDateTime(text, QStringLiteral("/"), QStringLiteral(":")), platform::wallClock(QDate(1900, 1, 1), QTime(0, 0)));
    text = QStringLiteral(" 25/12/2008 14:30:05 ");
    EXPECT_EQ(sv.ToDateTime(text, QStringLiteral("/"), QStringLiteral(":")),
              platform::wallClock(QDate(2008, 12, 25), QTime(14, 30, 5)));
    EXPECT_EQ(text, QStringLiteral("25/12/2008 14:30:05"));
    // Year 99 becomes 1999, and second 60 rolls over to midnight, 1 January 2000.
    text = QStringLiteral("31/12/99 23:59:60");
    EXPECT_EQ(sv.ToDateTime(text, QStringLiteral("/"), QStringLiteral(":")), platform::wallClock(QDate(2000, 1, 1), QTime(0, 0)));
    // Month 14 of 2009 is February 2010, and hour 25 is 01:00 on the next day, giving 2 February
    // 2010 01:00.
    EXPECT_EQ(sv.DateTimeSerial(2009, 14, 1, 25, 0, 0), platform::wallClock(QDate(2010, 2, 2), QTime(1, 0)));
}

TEST(StringValues, MalformedDateTextsRaise)
{
    // Text with the wrong structure gives InvalidArgument. A year or an hour too large gives
    // Overflow instead of rolling over.
    const struct
    {
        const char *text;
        bool withTime;
        FaultKind kind;
    } cases[] = {
        {"25/12/2008", true, FaultKind::InvalidArgument},        // no time
        {"25-12-2008 10:00:00", true, FaultKind::InvalidArgument}, // wrong delimiter
        {"25/12", false, FaultKind::InvalidArgument},            // one delimiter only
        {"2008", false, FaultKind::InvalidArgument},
        {"1/1/40000", false, FaultKind::Overflow},
        {"1/1/2000 99999:00:00", true, FaultKind::Overflow},
    };
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.text);
        // text is captured by reference because the parsers rewrite their argument.
        const auto call = [&] {
            c.withTime ? sv.ToDateTime(text, QStringLiteral("/"), QStringLiteral(":")) : sv.ToDate(text, QStringLiteral("/"));
        };
        EXPECT_EQ(faultOf(call), c.kind) << c.text;
    }
}

TEST(StringValues, CharAndTranslate)
{
    // Char is 1-based. Past the end it gives an empty string, and 0 raises InvalidArgument.
    EXPECT_EQ(sv.Char(QStringLiteral("abc"), 2), QStringLiteral("b"));
    EXPECT_EQ(sv.Char(QStringLiteral("abc"), 4), QString());
    EXPECT_EQ(faultOf([] { sv.Char(QStringLiteral("abc"), 0); }), FaultKind::InvalidArgument);
    // Each character of the from-list maps to the character at the same position in the to-list. A
    // character with no counterpart, as with an empty to-list, is deleted.
    EXPECT_EQ(sv.Translate(QStringLiteral("abcab"), QStringLiteral("ab"), QStringLiteral("ba")), QStringLiteral("bacba"));
    EXPECT_EQ(sv.Translate(QStringLiteral("a-b"), QStringLiteral("-"), QString()), QStringLiteral("ab"));
}

class SubstitutionTest : public ::testing::Test
{
protected:
    // Each test gets its own temporary settings directory, which is removed together with the
    // fixture.
    SubstitutionTest() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path()); }

    static void store(const QString &plain, const QString &permuted)
    {
        // Writes both alphabets under the keys that substitutionAlphabets reads.
        QSettings settings(QStringLiteral("Marvane"), QStringLiteral("Marvane"));
        settings.setValue(QStringLiteral("Substitution/PlainAlphabet"), plain);
        settings.setValue(QStringLiteral("Substitution/PermutedAlphabet"), permuted);
    }

    QTemporaryDir settingsDir;
};

TEST_F(SubstitutionTest, RoundTripOfEveryPrintableCharacter)
{
    // With nothing stored, the built-in alphabets are used, and they must pass the usability
    // check.
    const auto alphabets = qdg::substitutionAlphabets();
    EXPECT_TRUE(qdg::isUsableSubstitution(alphabets));
    EXPECT_EQ(alphabets.plain, qdg::defaultSubstitutionAlphabets().plain);
    QString printable;
    // The round trip covers printable ASCII and the printable upper half of Latin-1.
    for (char16_t c = 0x20; c < 0x7f; ++c)
        printable += QChar(c);
    for (char16_t c = 0xa0; c <= 0xff; ++c)
        printable += QChar(c);
    const QString coded = sv.Code(printable);
    EXPECT_NE(coded, printable);
    EXPECT_EQ(coded.size(), printable.size());
    EXPECT_EQ(sv.DeCode(coded), printable);
    // Code equals a translation from the plain alphabet to the permuted one.
    EXPECT_EQ(sv.Code(QStringLiteral("user42")), sv.Translate(QStringLiteral("user42"), alphabets.plain, alphabets.permuted));
    // Characters outside the alphabet pass through both directions unchanged.
    const QString outside = QStringLiteral("!@#$%^&*(),. \r\n~");
    EXPECT_EQ(sv.Code(outside), outside);
    EXPECT_EQ(sv.DeCode(outside), outside);
}

TEST_F(SubstitutionTest, AlphabetsComeFromTheSettings)
{
    QString plain = qdg::defaultSubstitutionAlphabets().plain;
    QString permuted = plain;
    std::reverse(permuted.begin(), permuted.end());
    store(plain, permuted);
    EXPECT_EQ(qdg::substitutionAlphabets().permuted, permuted);
    // With the permutation reversed, each character codes to its mirror position in the plain
    // alphabet.
    EXPECT_EQ(sv.Code(QStringLiteral("a0")), QStringLiteral("V5"));
    EXPECT_EQ(sv.DeCode(QStringLiteral("V5")), QStringLiteral("a0"));
}

TEST_F(SubstitutionTest, UnusableSettingsFallBackToTheBuiltInAlphabets)
{
    const QString plain = qdg::defaultSubstitutionAlphabets().plain;
    QString withComma = plain;
    withComma[5] = u',';
    QString repeated = plain;
    repeated[1] = repeated[0];
    QString otherChars = plain;
    otherChars[0] = u'!';
    // Each pair fails the check: a short permutation, a comma in both alphabets, a repeated
    // character, a permuted character not in the plain alphabet, and a newline. Once such a pair
    // is stored, the built-in alphabets are used in its place.
    for (const auto &[p, q] : {std::pair{plain, plain.left(57)}, std::pair{withComma, withComma},
                               std::pair{repeated, repeated}, std::pair{plain, otherChars},
                               std::pair{QString(plain).replace(u'a', u'\n'), QString(plain).replace(u'a', u'\n')}}) {
        EXPECT_FALSE(qdg::isUsableSubstitution({p, q}));
        store(p, q);
        EXPECT_EQ(qdg::substitutionAlphabets().permuted, qdg::defaultSubstitutionAlphabets().permuted);
    }
}

} // namespace
