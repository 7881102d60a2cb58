/*
 * Checks runApart, which runs a callable and returns its bytes, or nullopt when the work throws,
 * aborts, dies by a signal, exits by itself or overruns a time limit. An abort, a SIGSEGV or an
 * _Exit inside the work leaves the test running, so the work runs outside the test's process.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <csignal>
#include <cstdlib>

#include "core/common/Apart.h"
#include "core/common/Error.h"

namespace {

TEST(Apart, TheChildsBytesOrNothingWhenItFails) {
    // Everything the work wrote arrives, however much.
    const QByteArray big(3 * 1024 * 1024 + 17, 'x');
    // More than 3 MiB must arrive whole, and an empty result must come back as an empty array, not
    // as nullopt.
    EXPECT_EQ(runApart([&big] { return big; }), big);
    EXPECT_EQ(runApart([] { return QByteArray(); }), QByteArray());

    struct Case {
        const char* what;
        std::function<QByteArray()> work;
    };
    const Case failures[] = {
        {"throws", []() -> QByteArray { throw Error(QStringLiteral("ne")); }},
        {"aborts", []() -> QByteArray { std::abort(); }},
        {"is killed by a signal",
         []() -> QByteArray {
             std::raise(SIGSEGV);
             return "not reached";
         }},
        {"exits on its own", []() -> QByteArray { std::_Exit(4); }},
    };
    for (const Case& c : failures) {
        EXPECT_EQ(runApart(c.work), std::nullopt) << c.what;
    }
}

TEST(Apart, WorkThatHangsIsKilled) {
    // The second argument bounds the run, and a 30-second sleep overruns 200.
    const auto result = runApart(
        [] {
            QThread::sleep(30);
            return QByteArray("late");
        },
        200);
    EXPECT_EQ(result, std::nullopt);
}

}  // namespace
