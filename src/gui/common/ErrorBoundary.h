#pragma once

#include <QString>
#include <functional>
#include <optional>

class Prompts;

// The boundary of every event handler. Exceptions must not unwind through
// Qt's signal machinery, so each handler runs inside here: an exception ends
// the handler, the user reads its text in the general error box ("Greška"),
// and the program goes on. The application's notify() stays as the last net.
void guarded(Prompts& prompts, const std::function<void()>& handler) noexcept;
// The same for routines that report their failures under a title and a
// lead of their own: the box reads the lead (with its own separator, such as
// CR LF) followed by the error's text.
void guarded(Prompts& prompts, const QString& title, const QString& lead,
             const std::function<void()>& handler) noexcept;

// For routines that tell a failure somewhere other than a box (a status
// line): runs the work and returns the error's text when it failed.
std::optional<QString> failureOf(const std::function<void()>& work) noexcept;

// A slot for connect() that runs a member handler inside the boundary. The
// signal's arguments are not passed on.
template <class T>
auto guardedSlot(Prompts& prompts, T* object, void (T::*handler)()) {
    return [&prompts, object, handler](auto&&...) {
        guarded(prompts, [object, handler] { (object->*handler)(); });
    };
}
