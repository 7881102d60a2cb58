/*
 * Checks Format's text for amounts, dates, time stamps, ordinals, counts and id lists. An amount
 * takes a Separators pair of decimal mark and group mark, as the Serbian and English cases show,
 * and is rounded to two decimals. The table and a sweep against printf cover rounding, signs,
 * carries and large values.
 */
#include <gtest/gtest.h>

#include "core/common/Format.h"

namespace {

TEST(Format, AmountsWithRegionalSeparators) {
    const Format::Separators serbian{QStringLiteral(","), QStringLiteral(".")};
    const Format::Separators english{QStringLiteral("."), QStringLiteral(",")};
    struct Case {
        double value;
        const char* serbian;
        const char* english;
    };
    const Case cases[] = {
        {0, "0,00", "0.00"},
        {5, "5,00", "5.00"},
        {1234.5, "1.234,50", "1,234.50"},
        {1234567.891, "1.234.567,89", "1,234,567.89"},
        {-2500.75, "-2.500,75", "-2,500.75"},
        {1.005, "1,01", "1.01"},  // rounds what a person reads, not the binary value
        {0.125, "0,13", "0.13"},
        {999.995, "1.000,00", "1,000.00"},
        {-0.001, "0,00", "0.00"},
        {123456789012.34, "123.456.789.012,34", "123,456,789,012.34"},
        {0.004, "0,00", "0.00"},
        {100, "100,00", "100.00"},
        {-1000, "-1.000,00", "-1,000.00"},
        {999999999.99, "999.999.999,99", "999,999,999.99"},
        {1000000000.5, "1.000.000.000,50", "1,000,000,000.50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format::iznos(c.value, serbian), QString::fromLatin1(c.serbian)) << c.value;
        EXPECT_EQ(Format::iznos(c.value, english), QString::fromLatin1(c.english)) << c.value;
    }
    // Whole hundredths, as stored amounts are, against the C library.
    for (qint64 cents = -300000; cents <= 300000000; cents += 997) {
        // The step of 997 cents covers about 301,000 values from -3,000.00 to 3,000,000.00. With
        // an empty group mark and "." as the decimal mark, each one must equal printf's "%.2f".
        const double value = static_cast<double>(cents) / 100;
        EXPECT_EQ(Format::iznos(value, {QStringLiteral("."), QString()}),
                  QString::asprintf("%.2f", value))
            << cents;
    }
}

TEST(Format, DatesStampsCaptionsAndIdLists) {
    const QDate d(2026, 3, 5);
    const QDateTime t(d, QTime(7, 4, 9));
    // datum ends with a dot, datumIzvestaja has none, and datumNaloga uses a two-digit year.
    EXPECT_EQ(Format::datum(d), QStringLiteral("05.03.2026."));
    EXPECT_EQ(Format::datumIzvestaja(d), QStringLiteral("05.03.2026"));
    EXPECT_EQ(Format::datumNaloga(d), QStringLiteral("05.03.26."));
    EXPECT_EQ(Format::datumVreme(t), QStringLiteral("05.03.2026. 07:04"));
    EXPECT_EQ(Format::pecatMinuta(t), QStringLiteral("20260305-0704"));
    EXPECT_EQ(Format::pecatSekunde(t), QStringLiteral("20260305-070409"));
    EXPECT_EQ(Format::redniBroj(12), QStringLiteral("12."));
    EXPECT_EQ(Format::broj(999), QStringLiteral("999"));
    // broj groups thousands with a dot.
    EXPECT_EQ(Format::broj(1500), QStringLiteral("1.500"));
    EXPECT_EQ(Format::broj(30000), QStringLiteral("30.000"));
    // listaId joins with commas and keeps negatives; an empty list gives an empty string.
    EXPECT_EQ(Format::listaId({}), QString());
    EXPECT_EQ(Format::listaId({4, -1, 17}), QStringLiteral("4,-1,17"));
}

}  // namespace
