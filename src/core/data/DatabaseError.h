#pragma once

#include "core/common/Error.h"

// A failed call of either engine: the program's sentence (and the engine's
// own words as the detail), the kind of trouble in terms both engines share,
// and the engine's own code beside it.
class DatabaseError : public Error {
public:
    enum class Kind {
        Other,   // the engine's own failure, no sentence of ours
        Misuse,  // the program's: a parameter without a value, no such column
        NotADatabase,
        Corrupt,
        Busy,           // another program or user holds what was wanted
        LockTimeout,    // the server gave up waiting for another user's work
        Serialization,  // the server's transaction met another's
        ReadOnly,
        Full,
        Io,
        CantOpen,
        NoAccess,  // no permission on the file, no privilege on the server
        Interrupted,
        Constraint,
        ConnectionLost,
    };

    DatabaseError(const QString& message, Kind kind, const QString& detail = {},
                  const QString& engineCode = {})
        : Error(message, detail), kind_(kind), engineCode_(engineCode) {}

    Kind kind() const { return kind_; }
    // SQLite's extended result code or the server's SQLSTATE; empty when the
    // program itself refused.
    const QString& engineCode() const { return engineCode_; }
    // Another holds what was wanted: the same work may go through later.
    bool held() const {
        return kind_ == Kind::Busy || kind_ == Kind::LockTimeout || kind_ == Kind::Serialization;
    }

    // The Serbian sentence for a kind of trouble; empty for the rest.
    static QString sentence(Kind kind);

private:
    Kind kind_;
    QString engineCode_;
};

// The answer to a COMMIT was lost with its connection: what the command
// wrote may be in the register or not. A command that can look it up does,
// on a new connection, and tells which.
class CommitUnknown : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};
