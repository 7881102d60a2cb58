/*
 * Runs the built tool at the path ORVAKS_DB_TOOL names, once for --help and once for --man, and
 * pulls the command list out of the help text with a line pattern. Every command found must appear
 * on the page behind a bold macro. When groff is installed, the page is rendered once more to
 * check its roff.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// orvaks-db's --help and its manual page come from one list: every command
// --help names is on the page, in the same words, and the page is roff that
// groff reads without a warning.
namespace {

// Writes input to stdin and closes it so the child sees end of input, then waits with no time
// limit; stderr is collected only when err is given.
QString run(const QString& program, const QStringList& args, QByteArray* err = nullptr,
            const QByteArray& input = {}) {
    QProcess p;
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (err) {
        *err = p.readAllStandardError();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(OrvaksDb, HelpAndManualPageNameTheSameCommands) {
    QByteArray help;
    // The help text is taken from stderr through err; the returned stdout is dropped.
    run(QStringLiteral(ORVAKS_DB_TOOL), {QStringLiteral("--help")}, &help);
    const QString manual = run(QStringLiteral(ORVAKS_DB_TOOL), {QStringLiteral("--man")});
    QStringList commands;
    static const QRegularExpression line(QStringLiteral("^  orvaks-db (.+)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(help)); it.hasNext();) {
        commands << it.next().captured(1);
    }
    // Requiring at least 11 matches makes a help layout the pattern no longer matches fail here,
    // rather than pass with an empty loop below.
    EXPECT_GE(commands.size(), 11);
    for (const char* c : {"series BAZA [--firma ID]", "load SERVER --clerks N --seconds S [--keep]",
                          "demo DATOTEKA|SERVER [--cheques N] [--force]"}) {
        EXPECT_TRUE(commands.contains(QString::fromUtf8(c))) << c;
    }
    // c is a copy because replace changes it in place; every hyphen becomes \- as roff writes it
    // on the page.
    for (QString c : commands) {
        EXPECT_TRUE(manual.contains(QStringLiteral(".B ") +
                                    c.replace(QLatin1Char('-'), QStringLiteral("\\-"))))
            << c.toStdString();
    }
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    if (groff.isEmpty()) {
        GTEST_SKIP() << "groff is needed to read the page";
    }
    QByteArray warnings;
    // -ww turns on all warnings, and -P-cbou asks the terminal driver for plain text without
    // overstriking, bold or underline, so the rendered page can be searched as ordinary text.
    const QString page =
        run(groff,
            {QStringLiteral("-k"), QStringLiteral("-man"), QStringLiteral("-Tutf8"),
             QStringLiteral("-ww"), QStringLiteral("-P-cbou")},
            &warnings, manual.toUtf8());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
    // A command name in the rendered output shows that groff read the page, rather than printing
    // nothing with no warning.
    EXPECT_TRUE(page.contains(QStringLiteral("server-init SERVER"))) << page.toStdString();
}

}  // namespace
