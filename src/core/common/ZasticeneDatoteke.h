#pragma once

#include <QString>

// The files the program lives on, which no file it writes may take the
// place of: the open register with its journal, WAL and shared-memory
// files, and every file in the folder of its backup copies. A user who
// types "baza.db" as an export's name, or picks a backup copy, gets a
// refusal instead of a lost register. Files are compared by identity
// (device and inode), so another name or a link for the same file is
// caught too, and so is a link to a protected file; a special file (a
// device, a FIFO, a folder) is never written, nor anything in the system's
// folders of devices and processes.
namespace ZasticeneDatoteke {

// Called when a register file is opened: protects it and "backups" beside it.
void zastitiRegistar(const QString& path);
// Protects every file in a folder: the program's backups, whatever holds
// its register (a server's copies live in the data folder's "backups").
void zastitiFolder(const QString& folder);

// Throws an Error in Serbian when a file written to `path` would replace a
// protected file or a special one.
void proveriOdrediste(const QString& path);

}  // namespace ZasticeneDatoteke
