/*
 * Checks how FolderPodataka::odredi picks the data folder and the templates folder from the
 * command line, the program's folder, two environment values and a fixed home folder. Each row of
 * the table builds on one temporary tree that holds both layouts: a portable folder with a
 * template beside the program, and a bin folder whose sibling share tree holds the template.
 * Expected paths pass through QDir::cleanPath before they are compared, so a row can be written in
 * any equivalent form.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "core/app/FolderPodataka.h"
#include "support/TempFolder.h"

namespace {

// Creates an empty file, making its parent folders first; a failed ASSERT here returns only from
// this helper, so the calling test goes on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A portable folder (templates beside the program) and an installed tree
// (<prefix>/bin, <prefix>/share/orvaks).
TEST(FolderPodataka, PortableInstalledAndNamed) {
    TempFolder t;
    const QString portable = t.file(QStringLiteral("orvaks"));
    touch(portable + QStringLiteral("/spec.lrf"));
    const QString bin = t.file(QStringLiteral("usr/bin"));
    QDir().mkpath(bin);
    touch(t.file(QStringLiteral("usr/share/orvaks/spec.lrf")));
    const QString share = QDir::cleanPath(t.file(QStringLiteral("usr/share/orvaks")));
    const QString named = t.file(QStringLiteral("mreza/kasa"));
    const QStringList plain{QStringLiteral("orvaks")};
    const QStringList withFolder{QStringLiteral("orvaks"), QStringLiteral("--folder"), named};
    // orvaksFolder and xdg stand for the two environment values given to odredi; installed and
    // given are the expected instaliran and zadat flags, and given is true exactly when a folder
    // came from --folder or from orvaksFolder.
    const struct {
        const char* what;
        QStringList args;
        QString program;
        QString orvaksFolder, xdg;
        QString data, templates;
        bool installed, given;
    } cases[] = {
        {"portable", plain, portable, {}, {}, portable, portable, false, false},
        {"portable, named folder", withFolder, portable, {}, {}, named, portable, false, true},
        {"installed, XDG_DATA_HOME",
         plain,
         bin,
         {},
         QStringLiteral("/x/data"),
         QStringLiteral("/x/data/orvaks"),
         share,
         true,
         false},
        {"installed, no XDG_DATA_HOME",
         plain,
         bin,
         {},
         {},
         QStringLiteral("/home/k/.local/share/orvaks"),
         share,
         true,
         false},
        {"installed, relative XDG_DATA_HOME is ignored",
         plain,
         bin,
         {},
         QStringLiteral("rel"),
         QStringLiteral("/home/k/.local/share/orvaks"),
         share,
         true,
         false},
        {"installed, ORVAKS_FOLDER", plain, bin, named, QStringLiteral("/x/data"), named, share,
         true, true},
        {"installed, --folder wins over ORVAKS_FOLDER",
         withFolder,
         bin,
         QStringLiteral("/drugi"),
         {},
         named,
         share,
         true,
         true},
    };
    // SCOPED_TRACE puts the row's name into every failure it reports.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the home folder, so without a usable absolute XDG value the data
        // folder falls back to its .local/share subfolder plus the program's folder name.
        const FolderPodataka f = FolderPodataka::odredi(c.args, c.program, c.orvaksFolder, c.xdg,
                                                        QStringLiteral("/home/k"));
        EXPECT_EQ(f.podaci, QDir::cleanPath(c.data));
        EXPECT_EQ(f.sabloni, QDir::cleanPath(c.templates));
        EXPECT_EQ(f.instaliran, c.installed);
        EXPECT_EQ(f.zadat, c.given);
    }
}

}  // namespace
