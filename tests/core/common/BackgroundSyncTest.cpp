#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "core/common/BackgroundSync.h"

namespace {

TEST(BackgroundSync, AGrowingFileIsSyncedAsItGrowsAndTheEndWaitsForNothingLost) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("rastuci.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray step(4096, 'x');
    {
        BackgroundSync sync(file.handle(), step.size());
        // Less than a step: nothing to do, no thread.
        file.write(step.left(100));
        sync.written(100);
        EXPECT_EQ(sync.syncs(), 0);
        qint64 total = 100;
        for (int i = 0; i < 8; ++i) {
            total += file.write(step);
            sync.written(total);
        }
        while (sync.syncs() == 0) {
            QThread::msleep(5);
        }
        EXPECT_GE(sync.syncs(), 1);
        // Ended with more written than synced: the end neither hangs nor
        // loses a byte.
        total += file.write(step);
        sync.written(total);
    }
    file.close();
    EXPECT_EQ(QFileInfo(file).size(), 100 + 9 * step.size());
}

TEST(BackgroundSync, NoDescriptorNoWork) {
    BackgroundSync sync(-1, 1);
    sync.written(1000);
    EXPECT_EQ(sync.syncs(), 0);
}

}  // namespace
