#pragma once

class QSaveFile;

// Renames a QSaveFile over its target only when every byte reached the disk.
// QSaveFile::commit() (Qt 6.4) reports success after a failed final flush,
// so a full disk would put an empty or cut file in place of a good one: the
// buffer is flushed and checked first. Throws Error with the system's reason
// (the temporary file is removed) when anything failed.
void commitSaveFile(QSaveFile& file);
