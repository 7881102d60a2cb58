#include <gtest/gtest.h>

#include "gui/common/PrikazOdbijanja.h"
#include "support/ScriptedPrompts.h"

namespace {

// Every window tells a refusal one way: a rule under the command's caption
// in its window's box, a change meanwhile and a missing privilege in the
// general error box; nothing when the command went through.
TEST(PrikazOdbijanja, EachKindOfRefusalReadsInItsBox) {
    const struct {
        Odbijanje odbijanje;
        OkvirPravila okvir;
        const char* kind;  // empty: nothing shown
        const char* title;
    } cases[] = {
        {Odbijanje(), OkvirPravila::Greska, "", ""},
        {Odbijanje::pravilo(QStringLiteral("pravilo")), OkvirPravila::Greska, "error", "Naslov"},
        {Odbijanje::pravilo(QStringLiteral("pravilo")), OkvirPravila::Upozorenje, "warning",
         "Naslov"},
        {Odbijanje::promenjeno(QStringLiteral("promenjeno")), OkvirPravila::Upozorenje, "error",
         "Greška"},
        {Odbijanje::bezPrava(QStringLiteral("bez prava")), OkvirPravila::Upozorenje, "error",
         "Greška"},
    };
    for (const auto& c : cases) {
        ScriptedPrompts prompts;
        const bool odbijeno =
            prikaziOdbijanje(prompts, c.odbijanje, QStringLiteral("Naslov"), c.okvir);
        EXPECT_EQ(odbijeno, static_cast<bool>(c.odbijanje)) << c.kind;
        if (!odbijeno) {
            EXPECT_TRUE(prompts.shown.empty());
            continue;
        }
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].kind, QLatin1String(c.kind));
        EXPECT_EQ(prompts.shown[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(prompts.shown[0].text, c.odbijanje.tekst());
    }
}

}  // namespace
