/*
 * Tests VerzijaWindowsa, which names the system from an optional CurrentVersionKey, and
 * InfoPrograma, which supplies build details and the window caption. By the cases, a build in the
 * second field that is a whole number of 22000 or more gives Windows 11 whatever the product name
 * says, and a lower or non-numeric build shows the product name. An empty second field falls back
 * to the third, and a missing key or an empty product name gives the unknown text.
 */
#include <gtest/gtest.h>

#include "core/app/InfoPrograma.h"
#include "core/app/VerzijaWindowsa.h"

namespace {

TEST(VerzijaWindowsa, DecidesFromBuildThenProductName) {
    struct Case {
        std::optional<CurrentVersionKey> key;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, "Windows (nepoznato)"},
        {CurrentVersionKey{"Windows 10 Pro", "22000", ""}, "Windows 11"},
        {CurrentVersionKey{"Windows 10 Pro", "26100", "19045"}, "Windows 11"},
        {CurrentVersionKey{"Windows 10 Pro", "19045", ""}, "Windows 10 Pro"},
        {CurrentVersionKey{"Windows 10 Pro", "21999", ""}, "Windows 10 Pro"},
        // An empty build falls back to CurrentBuildNumber.
        {CurrentVersionKey{"Windows 10 Pro", "", "22631"}, "Windows 11"},
        {CurrentVersionKey{"", "", "19045"}, "Windows (nepoznato)"},
        {CurrentVersionKey{"", "", ""}, "Windows (nepoznato)"},
        // A build that is no whole number never means Windows 11.
        {CurrentVersionKey{"Windows Server", "22000a", ""}, "Windows Server"},
        {CurrentVersionKey{"Debian GNU/Linux 12 (bookworm)", "", ""},
         "Debian GNU/Linux 12 (bookworm)"},
    };
    // On failure the message shows the product name and build, or "none" for a missing key.
    for (const Case& c : cases) {
        EXPECT_EQ(VerzijaWindowsa(c.key), QString::fromUtf8(c.expected))
            << (c.key ? c.key->productName.toStdString() + "/" + c.key->currentBuild.toStdString()
                      : "none");
    }
}

TEST(InfoPrograma, CaptionAndFallbacks) {
    InfoPrograma info = InfoPrograma::izBuilda();
    EXPECT_EQ(info.productName, QStringLiteral("ORVAKS"));
    EXPECT_EQ(info.fileVersion, QStringLiteral("1.0.0.7"));
    // The caption is the product name, " - v." and the version, then two spaces and a bracket
    // holding the system and the bitness separated by " | ".
    EXPECT_EQ(info.naslovProzora(QStringLiteral("Windows 11"), QStringLiteral("64-bit")),
              QStringLiteral("ORVAKS - v.1.0.0.7  [Windows 11 | 64-bit]"));

    info.company.clear();
    info.legalCopyright.clear();
    const InfoPrograma shown = info.saZamenama();
    EXPECT_EQ(shown.company, QStringLiteral("Dravlin"));
    EXPECT_TRUE(shown.legalCopyright.contains(QStringLiteral("Dravlin")));
    // The bitness follows the pointer size of the build.
    EXPECT_EQ(bitnostPrograma(),
              sizeof(void*) == 8 ? QStringLiteral("64-bit") : QStringLiteral("32-bit"));
}

}  // namespace
