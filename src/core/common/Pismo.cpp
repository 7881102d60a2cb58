#include "core/common/Pismo.h"

namespace Pismo {

namespace {

// Serbian's thirty letters in both scripts, lower case: lj, nj and dž are
// one letter of each alphabet.
struct Slovo {
    char16_t cirilica;
    const char16_t* latinica;
};
constexpr Slovo azbuka[] = {
    {u'а', u"a"}, {u'б', u"b"},  {u'в', u"v"}, {u'г', u"g"}, {u'д', u"d"},  {u'ђ', u"đ"},
    {u'е', u"e"}, {u'ж', u"ž"},  {u'з', u"z"}, {u'и', u"i"}, {u'ј', u"j"},  {u'к', u"k"},
    {u'л', u"l"}, {u'љ', u"lj"}, {u'м', u"m"}, {u'н', u"n"}, {u'њ', u"nj"}, {u'о', u"o"},
    {u'п', u"p"}, {u'р', u"r"},  {u'с', u"s"}, {u'т', u"t"}, {u'ћ', u"ć"},  {u'у', u"u"},
    {u'ф', u"f"}, {u'х', u"h"},  {u'ц', u"c"}, {u'ч', u"č"}, {u'џ', u"dž"}, {u'ш', u"š"},
};

// The Latin of a Cyrillic letter; the rest of the Cyrillic block stays.
const char16_t* latinica(char16_t c) {
    if (c < u'а' || c > u'џ') {
        return nullptr;
    }
    for (const Slovo& s : azbuka) {
        if (s.cirilica == c) {
            return s.latinica;
        }
    }
    return nullptr;
}

bool velikoSlovo(QChar c) {
    return c.isLetter() && c.isUpper();
}

}  // namespace

QString uLatinicu(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool veliko = c.isUpper();
        const char16_t* l = latinica(veliko ? c.toLower().unicode() : c.unicode());
        if (!l) {
            out.append(c);
            continue;
        }
        QString slovo = QString::fromUtf16(l);
        if (veliko) {
            // A two-letter capital is "Lj" in a word, "LJ" in a word in
            // capitals (a capital next to it).
            const bool uVelikim = (i + 1 < text.size() && velikoSlovo(text[i + 1])) ||
                                  (i > 0 && velikoSlovo(text[i - 1]));
            slovo = slovo.size() > 1 && !uVelikim ? slovo.left(1).toUpper() + slovo.mid(1)
                                                  : slovo.toUpper();
        }
        out.append(slovo);
    }
    return out;
}

namespace {

// The Cyrillic of a single Latin letter (lower case); 0 for one Serbian
// does not write with its own letter.
char16_t cirilica(char16_t c) {
    for (const Slovo& s : azbuka) {
        if (s.latinica[0] == c && s.latinica[1] == 0) {
            return s.cirilica;
        }
    }
    return 0;
}

// The second letter of a digraph: lj → љ, nj → њ, dž → џ.
char16_t digraf(QChar first, QChar second) {
    const char16_t a = first.toLower().unicode();
    const char16_t b = second.toLower().unicode();
    if (a == u'l' && b == u'j') {
        return u'љ';
    }
    if (a == u'n' && b == u'j') {
        return u'њ';
    }
    if (a == u'd' && b == u'ž') {
        return u'џ';
    }
    return 0;
}

bool strana(const QString& word) {
    for (const QChar c : word) {
        switch (c.toLower().unicode()) {
            case u'q':
            case u'w':
            case u'x':
            case u'y':
                return true;
            default:
                break;
        }
    }
    return false;
}

QString rec(const QString& word, const Izuzeci& izuzeci) {
    if (izuzeci.zadrzi.contains(word) || strana(word)) {
        return word;
    }
    const QString lower = word.toLower();
    if (const auto it = izuzeci.reci.constFind(lower); it != izuzeci.reci.constEnd()) {
        if (word == word.toUpper() && word.size() > 1) {
            return it->toUpper();
        }
        return word.front().isUpper() ? it->left(1).toUpper() + it->mid(1) : *it;
    }
    QString out;
    out.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        const bool upper = c.isUpper();
        if (i + 1 < word.size()) {
            if (const char16_t d = digraf(c, word[i + 1])) {
                out += upper ? QChar(d).toUpper() : QChar(d);
                ++i;
                continue;
            }
        }
        const char16_t l = cirilica(c.toLower().unicode());
        if (!l) {
            out += c;
            continue;
        }
        out += upper ? QChar(l).toUpper() : QChar(l);
    }
    return out;
}

// A run of text without spaces that names a file, a path or an address, a
// command's option ("--force") or a setting ("Server=").
bool adresa(QStringView token) {
    // "Firme/poslovne" is two words; "/home/..." and "../share" are paths.
    if (token.startsWith(u'/') || token.startsWith(u'.') || token.startsWith(u'~') ||
        token.contains(QStringLiteral("://")) || token.contains(u'\\') || token.contains(u'@') ||
        token.contains(u'*') || token.contains(u'_') || token.startsWith(u"--") ||
        token.contains(u'=')) {
        return true;
    }
    static const QStringList nastavci{
        QStringLiteral(".db"),   QStringLiteral(".ini"),  QStringLiteral(".pdf"),
        QStringLiteral(".csv"),  QStringLiteral(".xlsx"), QStringLiteral(".xls"),
        QStringLiteral(".lrf"),  QStringLiteral(".txt"),  QStringLiteral(".bak"),
        QStringLiteral(".html"), QStringLiteral(".ttf"),  QStringLiteral(".deb")};
    const qsizetype dot = token.lastIndexOf(u'.');
    if (dot <= 0) {
        return false;
    }
    QStringView end = token.mid(dot);
    while (!end.isEmpty() && !end.back().isLetter()) {
        end.chop(1);
    }
    for (const QString& n : nastavci) {
        if (end.compare(n, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Markup and placeholders that go through as they are: a tag, an entity,
// %1; their length at i, 0 when none starts there.
qsizetype zasticeno(const QString& text, qsizetype i) {
    const QChar c = text[i];
    const auto next = [&](qsizetype k) { return k < text.size() ? text[k] : QChar(); };
    if (c == u'<') {
        // Only the tags rich text uses: "<sve>" is a text.
        static const QSet<QString> tags{
            QStringLiteral("a"),    QStringLiteral("b"),     QStringLiteral("i"),
            QStringLiteral("u"),    QStringLiteral("p"),     QStringLiteral("br"),
            QStringLiteral("hr"),   QStringLiteral("span"),  QStringLiteral("div"),
            QStringLiteral("font"), QStringLiteral("table"), QStringLiteral("tr"),
            QStringLiteral("td"),   QStringLiteral("th"),    QStringLiteral("ul"),
            QStringLiteral("ol"),   QStringLiteral("li"),    QStringLiteral("small"),
            QStringLiteral("big"),  QStringLiteral("em"),    QStringLiteral("strong"),
            QStringLiteral("nobr"), QStringLiteral("pre"),   QStringLiteral("tt"),
            QStringLiteral("code"), QStringLiteral("html"),  QStringLiteral("body"),
            QStringLiteral("qt")};
        qsizetype k = i + 1;
        if (next(k) == u'/') {
            ++k;
        }
        const qsizetype name = k;
        while (next(k).isLetterOrNumber()) {
            ++k;
        }
        const QChar after = next(k);
        if (k == name || !tags.contains(text.mid(name, k - name).toLower()) ||
            !(after == u'>' || after == u' ' || after == u'/')) {
            return 0;
        }
        const qsizetype end = text.indexOf(u'>', i);
        return end < 0 ? 0 : end - i + 1;
    }
    if (c == u'&') {
        qsizetype k = i + 1;
        if (next(k) == u'#') {
            ++k;
        }
        while (next(k).isLetterOrNumber()) {
            ++k;
        }
        return k > i + 1 && next(k) == u';' ? k - i + 1 : 0;
    }
    if (c == u'%' && next(i + 1).isDigit()) {
        qsizetype k = i + 1;
        while (next(k).isDigit()) {
            ++k;
        }
        return k - i;
    }
    return 0;
}

}  // namespace

Izuzeci Izuzeci::izTeksta(const QString& text) {
    Izuzeci izuzeci;
    for (QString line : text.split(u'\n')) {
        if (const qsizetype hash = line.indexOf(u'#'); hash >= 0) {
            line.truncate(hash);
        }
        const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.size() == 1) {
            izuzeci.zadrzi.insert(words[0]);
        } else if (words.size() == 2) {
            izuzeci.reci.insert(words[0].toLower(), words[1]);
        }
    }
    return izuzeci;
}

QString uCirilicu(const QString& text, const Izuzeci& izuzeci) {
    // Between runs: spaces, and the ";;" that joins a file dialog's filters.
    const auto razmak = [&text](qsizetype k) {
        return text[k].isSpace() || text[k] == QLatin1Char(';');
    };
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (const qsizetype n = zasticeno(text, i)) {
            out += QStringView(text).mid(i, n);
            i += n;
            continue;
        }
        if (razmak(i)) {
            out += text[i++];
            continue;
        }
        // A run up to the next space or markup.
        qsizetype end = i;
        while (end < text.size() && !razmak(end) && (end == i || !zasticeno(text, end))) {
            ++end;
        }
        const QStringView token = QStringView(text).mid(i, end - i);
        // A name kept whole, as quoted or ending a sentence ("„orvaks-db").
        QStringView jezgro = token;
        while (!jezgro.isEmpty() && !jezgro.front().isLetterOrNumber()) {
            jezgro = jezgro.mid(1);
        }
        while (!jezgro.isEmpty() && !jezgro.back().isLetterOrNumber()) {
            jezgro.chop(1);
        }
        if (adresa(token) || izuzeci.zadrzi.contains(jezgro.toString())) {
            out += token;
            i = end;
            continue;
        }
        // Joined to a word kept in Latin, the key after "+" ("Ctr+S") and a
        // case ending after "-" ("Wings-u") stay Latin with it.
        bool zadrzana = false;
        QChar spoj;
        for (qsizetype k = 0; k < token.size();) {
            if (!token[k].isLetter()) {
                spoj = token[k];
                out += token[k++];
                continue;
            }
            qsizetype w = k;
            while (w < token.size() && token[w].isLetter()) {
                ++w;
            }
            const QString word = token.mid(k, w - k).toString();
            const bool uz =
                zadrzana && k > 0 && token[k - 1] == spoj &&
                (spoj == QLatin1Char('+') ||
                 (spoj == QLatin1Char('-') && word.size() <= 3 && word == word.toLower()));
            zadrzana = uz || izuzeci.zadrzi.contains(word) || strana(word);
            out += zadrzana ? word : rec(word, izuzeci);
            k = w;
        }
        i = end;
    }
    return out;
}

QString uCirilicuXml(const QString& escaped, const Izuzeci& izuzeci) {
    QString text = escaped;
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QString out = uCirilicu(text, izuzeci);
    return out.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

}  // namespace Pismo
