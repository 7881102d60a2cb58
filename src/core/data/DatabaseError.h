#pragma once

#include "core/common/Error.h"

// A failed SQLite call, with SQLite's own message and result code.
class DatabaseError : public Error {
public:
    DatabaseError(const QString& message, int code) : Error(message), code_(code) {}

    int code() const { return code_; }

private:
    int code_;
};
