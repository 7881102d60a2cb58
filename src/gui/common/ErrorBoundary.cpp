/*
 * Runs handlers so that no exception leaves them. failureFrom rethrows the exception to sort it
 * into Error (text and detail), std::exception (its what() text) or anything else (a fixed
 * unknown-error text), and run shows the result through Prompts in an error box.
 */
#include "gui/common/ErrorBoundary.h"

#include <exception>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "gui/common/Prompts.h"

namespace {

struct Failure {
    QString text;
    QString detail;
};

Failure failureFrom(std::exception_ptr error) {
    try {
        // Rethrowing is how the type behind an exception_ptr is learned.
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return {e.text(), e.detail()};
    } catch (const std::exception& e) {
        return {QString::fromLocal8Bit(e.what()), {}};
    } catch (...) {
        return {ui("Nepoznata greška."), {}};
    }
}

void run(Prompts& prompts, const QString& title, const QString& lead,
         const std::function<void()>& handler) noexcept {
    std::optional<Failure> failure;
    try {
        handler();
    } catch (...) {
        // Only the failure is kept here; the box is shown after the catch block has ended.
        failure = failureFrom(std::current_exception());
    }
    if (failure) {
        // A box that fails itself leaves nobody to tell.
        failureOf([&] { prompts.error(title, lead + failure->text, failure->detail); });
    }
}

}  // namespace

std::optional<QString> failureOf(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (...) {
        return failureFrom(std::current_exception()).text;
    }
    return std::nullopt;
}

void guarded(Prompts& prompts, const std::function<void()>& handler) noexcept {
    run(prompts, ui("Greška"), {}, handler);
}

void guarded(Prompts& prompts, const QString& title, const QString& lead,
             const std::function<void()>& handler) noexcept {
    run(prompts, title, lead, handler);
}
