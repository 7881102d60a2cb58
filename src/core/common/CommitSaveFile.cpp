/*
 * Flushes and checks a QSaveFile before committing it, cancelling and throwing with the file's
 * error text on failure.
 */
#include "core/common/CommitSaveFile.h"

#include <QSaveFile>

#include "core/common/Error.h"

void commitSaveFile(QSaveFile& file) {
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        // The destructor then removes the temporary file.
        file.cancelWriting();
        throw Error(why);
    }
    if (!file.commit()) {
        throw Error(file.errorString());
    }
}
