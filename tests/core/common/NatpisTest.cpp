#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

// Every text of the interface is written as ui("...") or UI_TEKST("..."),
// so the Cyrillic interface has it too. A literal in Serbian outside them is
// an interface text that stays Latin, unless it is marked as data
// (PODATAK: sample data, file contents, SQL, settings values).
namespace {

struct Literal {
    QString file;
    int line = 0;
    QString text;
};

bool serbian(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0400 && u <= 0x04FF) || QStringView(u"čćđšžČĆĐŠŽ").contains(c)) {
            return true;
        }
    }
    return false;
}

bool word(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The string literals of a C++ source outside ui(), UI_TEKST() and
// PODATAK(); comments and character literals are skipped, and so are
// char16_t literals (u"..."), which ui() cannot take.
std::vector<Literal> unmarked(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << path.toStdString();
        return {};
    }
    const QString s = QString::fromUtf8(f.readAll());
    std::vector<Literal> out;
    bool marked = false;  // just after "ui(" and the like, until a non-literal
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == QLatin1String("//")) {
            i = s.indexOf(QLatin1Char('\n'), i);
            i = i < 0 ? n : i;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            i = s.indexOf(QLatin1String("*/"), i);
            i = i < 0 ? n : i + 2;
        } else if (c == QLatin1Char('\'')) {
            for (++i; i < n && s[i] != QLatin1Char('\''); ++i) {
                if (s[i] == QLatin1Char('\\')) {
                    ++i;
                }
            }
            ++i;
            marked = false;
        } else if (c == QLatin1Char('"') ||
                   (c == QLatin1Char('R') && s.mid(i, 2) == QLatin1String("R\""))) {
            const bool raw = c == QLatin1Char('R');
            const qsizetype start = i;
            QString text;
            if (raw) {
                const qsizetype open = s.indexOf(QLatin1Char('('), i);
                const QString end =
                    QLatin1Char(')') + s.mid(i + 2, open - i - 2) + QLatin1Char('"');
                const qsizetype close = s.indexOf(end, open);
                text = s.mid(open + 1, close - open - 1);
                i = close + end.size();
            } else {
                for (++i; i < n && s[i] != QLatin1Char('"'); ++i) {
                    if (s[i] == QLatin1Char('\\')) {
                        ++i;
                    }
                    text += s[i];
                }
                ++i;
            }
            const bool wide =
                start > 0 &&
                (s[start - 1] == QLatin1Char('u') || s[start - 1] == QLatin1Char('U')) &&
                (start < 2 || !word(s[start - 2]));
            if (!marked && !wide && serbian(text)) {
                out.push_back(
                    {path, static_cast<int>(s.left(start).count(QLatin1Char('\n'))) + 1, text});
            }
        } else if (word(c)) {
            qsizetype j = i;
            while (j < n && word(s[j])) {
                ++j;
            }
            const QStringView id = QStringView(s).mid(i, j - i);
            qsizetype k = j;
            while (k < n && s[k].isSpace()) {
                ++k;
            }
            if ((id == u"ui" || id == u"UI_TEKST" || id == u"PODATAK") && k < n &&
                s[k] == QLatin1Char('(')) {
                marked = true;
                i = k + 1;
            } else {
                // A literal's prefix (u8, L) belongs to it.
                marked = marked && (id == u"u8" || id == u"L");
                i = j;
            }
        } else {
            marked = false;
            ++i;
        }
    }
    return out;
}

QStringList sources() {
    QStringList files;
    QDirIterator it(QStringLiteral(ORVAKS_SOURCE_DIR "/src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.cpp.in")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    files.sort();
    return files;
}

TEST(Natpisi, EverySerbianLiteralIsAnInterfaceTextOrMarkedAsData) {
    const QStringList files = sources();
    ASSERT_GT(files.size(), 100);
    for (const QString& file : files) {
        for (const Literal& l : unmarked(file)) {
            ADD_FAILURE() << l.file.toStdString() << ":" << l.line << ": \"" << l.text.toStdString()
                          << "\" is neither ui() nor PODATAK()";
        }
    }
}

// A text of the interface changes with its script, so it names no column,
// key or field: "фирме" is no column of the register.
TEST(Natpisi, NoInterfaceTextNamesAColumnOrKey) {
    static const QRegularExpression asName(QStringLiteral(
        "\\b(as[A-Z]\\w*|column|bind[A-Z]\\w*|value|setValue|contains)\\(\\s*(ui|uiIz)\\("));
    for (const QString& file : sources()) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString s = QString::fromUtf8(f.readAll());
        for (auto it = asName.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ADD_FAILURE() << file.toStdString() << ":"
                          << s.left(m.capturedStart()).count(QLatin1Char('\n')) + 1 << ": "
                          << m.captured().toStdString();
        }
    }
}

// The scanner itself, on a small source of each kind.
TEST(Natpisi, TheScannerTellsMarkedFromUnmarkedLiterals) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("izvor.cpp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"src(// "čekovi" in a comment
const char* a = ui("Čekovi " "ček");
const auto b = UI_TEKST("Šifra");
const auto c = PODATAK("Niš") + QStringLiteral("Užice");
const char16_t* d = u"đ";
const char e = 'x'; const char* g = "Žitopromet";
const char* h = R"(Ćao)";
)src");
    f.close();
    const std::vector<Literal> found = unmarked(path);
    QStringList texts;
    for (const Literal& l : found) {
        texts << QStringLiteral("%1:%2").arg(l.line).arg(l.text);
    }
    EXPECT_EQ(texts, (QStringList{"4:Užice", "6:Žitopromet", "7:Ćao"}));
}

}  // namespace
