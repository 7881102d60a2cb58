#pragma once

#include <QString>
#include <functional>

// Makes new database files: empty, or filled with sample data.
namespace Schema {

// The SQL script of the five tables.
QString script();

// Creates a new database file holding the empty tables, then lets fill write
// into it (given the path of the file being built). Refuses an existing file
// unless overwrite is set; a failure anywhere leaves no new file behind and an
// existing one untouched.
void createDatabase(const QString& path, bool overwrite,
                    const std::function<void(const QString&)>& fill = {});

}  // namespace Schema
