// Renders the user's help text (HTML) into the help.pdf shipped beside the program.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Exit codes: 2 unless exactly two arguments are given, 1 when the HTML cannot be opened, 0
    // otherwise.
    if (argc != 3) {
        std::fputs("Upotreba: orvaks-helpgen ULAZ.html IZLAZ.pdf\n", stderr);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "orvaks-helpgen: %s se ne može čitati\n", argv[1]);
        return 1;
    }
    QTextDocument doc;
    // The HTML's bytes are always decoded as UTF-8, while both file names use the local 8-bit
    // encoding.
    doc.setHtml(QString::fromUtf8(in.readAll()));
    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle(QStringLiteral("ORVAKS - uputstvo"));
    pdf.setCreator(QStringLiteral("ORVAKS"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // print paginates the document onto A4 pages with 20 mm margins on every side.
    doc.print(&pdf);
    return 0;
}
