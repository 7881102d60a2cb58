#pragma once

#include <libpq-fe.h>

#include <utility>

// A server's result, owned: freed however the work that got it ends, so no
// path can leak one or forget it.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* result) : result_(result) {}
    ~PgResult() { PQclear(result_); }
    PgResult(PgResult&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    PgResult& operator=(PgResult&& other) noexcept {
        if (this != &other) {
            PQclear(std::exchange(result_, std::exchange(other.result_, nullptr)));
        }
        return *this;
    }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    PGresult* get() const { return result_; }
    explicit operator bool() const { return result_ != nullptr; }
    // A missing result reads as a fatal error, as libpq's own functions do.
    ExecStatusType status() const { return PQresultStatus(result_); }
    void reset() { PQclear(std::exchange(result_, nullptr)); }

private:
    PGresult* result_ = nullptr;
};
