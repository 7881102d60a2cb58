#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

// Runs work in a child process (POSIX fork), so that a library reading
// outside input cannot crash or corrupt this one, and returns the bytes the
// work produced. Nothing when the work threw, died (a signal, a sanitizer's
// abort) or ran past timeoutMs (it is then killed); its standard error is
// discarded. Elsewhere the work runs in this process.
std::optional<QByteArray> runApart(const std::function<QByteArray()>& work, int timeoutMs = 120000);
