// The Cyrillic interface's translations, made at build time:
//   orvaks-tsgen sources OUT.ts EXCEPTIONS FILE...
//     every ui("...") literal of the files, in a .ts whose translations are
//     the literals in Cyrillic;
//   orvaks-tsgen ts IN.ts OUT.ts EXCEPTIONS
//     a Serbian Latin .ts (Qt's own texts) with its translations in Cyrillic.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <cstdio>
#include <map>

#include "core/common/Pismo.h"

namespace {

// Reads the whole file; on any open failure it prints the path and Qt's error text and exits with
// status 1, so callers never get an empty array in place of a failed read.
QByteArray read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "orvaks-tsgen: %s: %s\n", qPrintable(path),
                     qPrintable(f.errorString()));
        std::exit(1);
    }
    return f.readAll();
}

// QSaveFile writes to a temporary file and replaces the path only on commit, so an open,
// short-write or commit failure leaves any earlier OUT file untouched before exiting with status
// 1.
void write(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        std::fprintf(stderr, "orvaks-tsgen: %s: %s\n", qPrintable(path),
                     qPrintable(f.errorString()));
        std::exit(1);
    }
}

[[noreturn]] void fail(const QString& path, const QByteArray& text, qsizetype at,
                       const char* what) {
    const auto line = text.left(at).count('\n') + 1;
    std::fprintf(stderr, "%s:%lld: %s\n", qPrintable(path), static_cast<long long>(line), what);
    std::exit(1);
}

// Only ASCII letters, digits and underscore count, so a byte of a multi-byte UTF-8 character is
// never part of an identifier here.
bool identifier(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void skipSpace(const QByteArray& s, qsizetype& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) {
        ++i;
    }
}

// The literals of every ui("..." "...") call and UI_TEKST("...") mark, as
// the compiler joins them.
void literals(const QString& path, const QByteArray& call, std::map<QByteArray, qsizetype>& found) {
    const QByteArray s = read(path);
    for (qsizetype at = s.indexOf(call); at >= 0; at = s.indexOf(call, at + call.size())) {
        // Skips a match that ends a longer name or is a member or qualified call, such as tui(,
        // x.ui(, p->ui( or Foo::ui(.
        if (at > 0 &&
            (identifier(s[at - 1]) || s[at - 1] == ':' || s[at - 1] == '.' || s[at - 1] == '>')) {
            continue;
        }
        // The call is on a #define line when the last "#define" before it comes after the last
        // newline before it; with neither present both sides are -1 and the match is kept.
        if (s.lastIndexOf("#define", at) > s.lastIndexOf('\n', at)) {
            continue;  // the mark's own definition
        }
        qsizetype i = at + call.size();
        skipSpace(s, i);
        if (i < s.size() && s[i] == ')') {
            continue;  // a declaration's empty list, not a call
        }
        // The 13 bytes ending at the call and the 11 bytes after its opening parenthesis are
        // compared with fixed texts, and a match is passed over without reading literals.
        if (s.mid(at - 13, 13) == "inline QStrin" || s.mid(i, 11) == "const char*") {
            continue;  // the function itself
        }
        QByteArray text;
        bool any = false;
        // Adjacent literals are joined into one text, with only whitespace allowed between them,
        // so "a" "b" gives ab; a comment or macro between them ends the loop and fails below.
        while (i < s.size() && s[i] == '"') {
            any = true;
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                if (s[i] != '\\') {
                    text += s[i];
                    continue;
                }
                switch (++i < s.size() ? s[i] : 0) {
                    case 'n':
                        text += '\n';
                        break;
                    case 'r':
                        text += '\r';
                        break;
                    case 't':
                        text += '\t';
                        break;
                    case '"':
                    case '\\':
                    case '\'':
                        text += s[i];
                        break;
                    default:
                        fail(path, s, i, "ui(): an escape tsgen does not read");
                }
            }
            ++i;
            skipSpace(s, i);
        }
        // Everything between the parentheses must be literals, so ui(name) or ui("a" + b) stops
        // the build.
        if (!any || i >= s.size() || s[i] != ')') {
            fail(path, s, at, "ui() takes string literals only");
        }
        // A text seen again keeps its first entry, so each text gives one message, and the map's
        // byte order of texts, not file order, fixes the order of messages.
        found.emplace(text, found.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Zero source files are accepted and give a .ts with an empty context.
    if (args.size() >= 4 && args[1] == QLatin1String("sources")) {
        const Pismo::Izuzeci izuzeci = Pismo::Izuzeci::izTeksta(QString::fromUtf8(read(args[3])));
        std::map<QByteArray, qsizetype> found;
        for (qsizetype i = 4; i < args.size(); ++i) {
            literals(args[i], "ui(", found);
            literals(args[i], "UI_TEKST(", found);
        }
        QByteArray out;
        QXmlStreamWriter xml(&out);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
        xml.writeStartElement(QStringLiteral("TS"));
        xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
        xml.writeAttribute(QStringLiteral("language"), QStringLiteral("sr_RS"));
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), QStringLiteral("orvaks"));
        for (const auto& [text, order] : found) {
            const QString source = QString::fromUtf8(text);
            xml.writeStartElement(QStringLiteral("message"));
            xml.writeTextElement(QStringLiteral("source"), source);
            // The translation is the source itself turned to Cyrillic, with the exceptions file's
            // words handled by Pismo.
            xml.writeTextElement(QStringLiteral("translation"), Pismo::uCirilicu(source, izuzeci));
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndDocument();
        // An XML reader turns a written CR LF into LF: lrelease would key
        // "a\r\nb" as "a\nb" and a text with a line break would stay Latin.
        out.replace("\r", "&#13;");
        write(args[2], out);
        return 0;
    }
    if (args.size() == 5 && args[1] == QLatin1String("ts")) {
        const Pismo::Izuzeci izuzeci = Pismo::Izuzeci::izTeksta(QString::fromUtf8(read(args[4])));
        QString ts = QString::fromUtf8(read(args[2]));
        static const QRegularExpression translation(
            QStringLiteral("<translation>(.*?)</translation>"),
            QRegularExpression::DotMatchesEverythingOption);
        QString out;
        qsizetype last = 0;
        for (auto it = translation.globalMatch(ts); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Text between translations, sources included, is copied unchanged; the translation
            // content is still XML-escaped, hence the XML-aware conversion.
            out += QStringView(ts).mid(last, m.capturedStart(1) - last);
            out += Pismo::uCirilicuXml(m.captured(1), izuzeci);
            last = m.capturedEnd(1);
        }
        out += QStringView(ts).mid(last);
        out.replace(QStringLiteral("language=\"sr_RS@latin\""),
                    QStringLiteral("language=\"sr_RS\""));
        write(args[3], out.toUtf8());
        return 0;
    }
    // Any other argument list prints the usage and exits with status 2.
    std::fputs("orvaks-tsgen sources OUT.ts EXCEPTIONS FILE... | ts IN.ts OUT.ts EXCEPTIONS\n",
               stderr);
    return 2;
}
