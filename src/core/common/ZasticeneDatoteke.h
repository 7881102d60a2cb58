#pragma once

#include <QString>

// The files the program lives on, which no file it writes may take the
// place of: the open register with its journal, WAL and shared-memory
// files, and every file in the folder of its backup copies. A user who
// types "baza.db" as an export's name, or picks a backup copy, gets a
// refusal instead of a lost register. Files are compared by identity
// (device and inode), so another name or a link for the same file is
// caught too; a special file (a device, a FIFO, a folder) is never written.
namespace ZasticeneDatoteke {

// Called when a register file is opened: protects it and "backups" beside it.
void zastitiRegistar(const QString& path);

// Throws an Error in Serbian when a file written to `path` would replace a
// protected file or a special one.
void proveriOdrediste(const QString& path);

}  // namespace ZasticeneDatoteke
