/*
 * Checks the account control-number helpers. OstatakDeljenja gives the remainder of a long digit
 * string by a divisor. KontrolniBroj derives two digits that make the whole number leave 1 modulo
 * 97, punRacun pads and joins the three parts, and kanonskiRacun rewrites typed accounts into one
 * form.
 */
#include <gtest/gtest.h>

#include "core/cheques/KontrolaRacuna.h"

namespace {

TEST(KontrolaRacuna, WorkedExampleAndRemainders) {
    // The worked example: the 16 digits with "00" appended leave 3, and 98 minus 3 gives the
    // control number 95 checked next.
    EXPECT_EQ(KontrolaRacuna::OstatakDeljenja(QStringLiteral("160000000001234500"), 97), 3);
    EXPECT_EQ(KontrolaRacuna::KontrolniBroj(QStringLiteral("1600000000012345")),
              QStringLiteral("95"));
    // The account 12345 is zero-padded to 13 digits between the bank code and the control number.
    EXPECT_EQ(KontrolaRacuna::punRacun(QStringLiteral("160"), 12345),
              QStringLiteral("160-0000000012345-95"));
    // A remainder of 96 gives "02", the smallest control number, with its zero.
    for (int n = 0; n < 2000; ++n) {
        // Each n is padded to six digits, so every string has 16 digits like the worked example.
        const QString digits = QStringLiteral("1700000000%1").arg(n, 6, 10, QLatin1Char('0'));
        const QString k = KontrolaRacuna::KontrolniBroj(digits);
        ASSERT_EQ(k.size(), 2);
        // The full number with its control digits is 1 modulo 97.
        EXPECT_EQ(KontrolaRacuna::OstatakDeljenja(digits + k, 97), 1) << digits.toStdString();
    }
    // Letters count as 10..35: "A" is 10.
    EXPECT_EQ(KontrolaRacuna::KontrolniBroj(QStringLiteral("a")),
              KontrolaRacuna::KontrolniBroj(QStringLiteral("10")));
    // Digit strings far past 64 bits.
    EXPECT_EQ(KontrolaRacuna::OstatakDeljenja(QStringLiteral("123456789012345678901234567890"), 97),
              52);
}

}  // namespace

TEST(KontrolaRacuna, OneWrittenFormForEveryWayOfTyping) {
    // Spaces, dots and dashes all separate parts, and a bare 18-digit form splits as 3, 13 and 2
    // digits. The middle part loses its leading zeros and is empty when all zeros, and short or
    // empty input comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"160-0000000012345-95", "160-12345-95"},
        {"160000000001234595", "160-12345-95"},
        {"160-12345-95", "160-12345-95"},
        {"160 0000000012345 95", "160-12345-95"},
        {"160.0000000012345.95", "160-12345-95"},
        {"160-0000000000000-95", "160--95"},
        {"16095", "16095"},
        {"", ""},
    };
    for (const auto& [typed, canonical] : cases) {
        EXPECT_EQ(KontrolaRacuna::kanonskiRacun(QString::fromLatin1(typed)),
                  QString::fromLatin1(canonical))
            << typed;
    }
}
