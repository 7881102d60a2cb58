#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A fresh folder per test, standing in for the program's folder.
class TempFolder {
public:
    TempFolder() { EXPECT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return QDir(dir_.path()).absoluteFilePath(name); }

private:
    QTemporaryDir dir_;
};
