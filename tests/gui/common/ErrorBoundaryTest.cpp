/*
 * Checks that handlers run through guardedSlot and guarded turn any exception into a prompt box
 * and let the program continue, with ScriptedPrompts recording what each box would show. The first
 * test clicks a button twice to confirm that a throwing slot stays connected. The second covers a
 * custom title and lead text, a body that throws nothing and a thrown int. It also covers an Error
 * whose second text reaches only the box's details.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "core/common/Error.h"
#include "gui/common/ErrorBoundary.h"
#include "support/ScriptedPrompts.h"

namespace {

// Its slot counts each call before it throws, so runs shows the handler was entered even though
// every call fails.
struct Handlers : QObject {
    int runs = 0;
    void fails() {
        ++runs;
        throw Error(QStringLiteral("disk I/O error"));
    }
};

TEST(ErrorBoundary, AFailingHandlerShowsTheGeneralBoxAndTheProgramGoesOn) {
    ScriptedPrompts prompts;
    Handlers handlers;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, &handlers,
                     guardedSlot(prompts, &handlers, &Handlers::fails));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // A second click proves the first exception neither disconnected the slot nor ended the event
    // loop.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(handlers.runs, 2);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Greška"));
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("disk I/O error"));
}

TEST(ErrorBoundary, RoutinesWithTheirOwnLeadAndStatusLines) {
    ScriptedPrompts prompts;
    guarded(prompts, QStringLiteral("Provera baze"), QStringLiteral("Provera nije uspela:\r\n"),
            [] { throw std::runtime_error("database is locked"); });
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Provera baze"));
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Provera nije uspela:\r\ndatabase is locked"));

    EXPECT_EQ(failureOf([] {}), std::nullopt);
    // The test expects failureOf to return no value when the body finishes, and a fixed Serbian
    // sentence for a thrown value that is neither Error nor std::exception.
    EXPECT_EQ(failureOf([] { throw 42; }), QStringLiteral("Nepoznata greška."));
    guarded(prompts, [] {});
    EXPECT_EQ(prompts.shown.size(), 1u);

    // A server's own words go to the box's details, never to its sentence
    // or to a status line.
    const auto server = [] {
        throw Error(QStringLiteral("Veza sa serverom baze je prekinuta."),
                    QStringLiteral("FATAL:  terminating connection due to administrator command"));
    };
    guarded(prompts, server);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("Veza sa serverom baze je prekinuta."));
    EXPECT_EQ(prompts.shown[1].details,
              QStringLiteral("FATAL:  terminating connection due to administrator command"));
    EXPECT_EQ(failureOf(server), QStringLiteral("Veza sa serverom baze je prekinuta."));
}

}  // namespace
