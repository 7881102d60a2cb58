#include "gui/common/ErrorBoundary.h"

#include <exception>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "gui/common/Prompts.h"

namespace {

QString textOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return ui("Nepoznata greška.");
    }
}

void run(Prompts& prompts, const QString& title, const QString& lead,
         const std::function<void()>& handler) noexcept {
    if (const std::optional<QString> text = failureOf(handler)) {
        // A box that fails itself leaves nobody to tell.
        failureOf([&] { prompts.error(title, lead + *text); });
    }
}

}  // namespace

std::optional<QString> failureOf(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (...) {
        return textOf(std::current_exception());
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
