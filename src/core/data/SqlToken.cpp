/*
 * Splits SQL text into tokens in one left-to-right pass. At each position, the first character
 * (and sometimes the one after it) selects a branch, and that branch finds where the token ends.
 * The token then runs from the current position to that end, and scanning resumes there. Because
 * each character belongs to exactly one token, the token texts joined together give back the
 * input.
 */
#include "core/data/SqlToken.h"

namespace {

bool isWordChar(QChar c) {
    // QChar's letter test also accepts non-ASCII letters.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The end of a quoted run that starts at `i` with `quote`; a doubled quote
// stays inside.
qsizetype endOfQuoted(const QString& s, qsizetype i, QChar quote) {
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] == quote) {
            if (j + 1 < s.size() && s[j + 1] == quote) {
                // A doubled quote is skipped as a pair, so 'it''s' stays a single literal.
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return s.size();
}

// The tag of a dollar quote at `i` ("$$", "$body$"); empty when there is none.
QString dollarTag(const QString& s, qsizetype i) {
    qsizetype j = i + 1;
    // In "$1" the tag is empty, so the "$" becomes a Symbol and the "1" a Number.
    if (j < s.size() && s[j].isDigit()) {
        return {};  // $1 is a parameter of the server's own
    }
    while (j < s.size() && isWordChar(s[j])) {
        ++j;
    }
    // "$$" and "$body$" come back whole, while "$x" with no closing "$" gives an empty tag.
    return j < s.size() && s[j] == QLatin1Char('$') ? s.mid(i, j + 1 - i) : QString();
}

}  // namespace

std::vector<SqlToken> tokenizeSql(const QString& s) {
    using K = SqlToken::Kind;
    std::vector<SqlToken> out;
    const qsizetype n = s.size();
    // Past the end, this returns a null QChar, so looking ahead from the last character matches no
    // branch.
    const auto at = [&s, n](qsizetype i) { return i < n ? s[i] : QChar(); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        qsizetype end = i + 1;
        K kind = K::Symbol;
        if (c.isSpace()) {
            while (end < n && s[end].isSpace()) {
                ++end;
            }
            kind = K::Space;
        } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            // The line comment stops before the newline, and the newline becomes the next Space
            // token.
            end = s.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            kind = K::Comment;
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            end = s.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            kind = K::Comment;
        } else if (c == QLatin1Char('\'')) {
            end = endOfQuoted(s, i, c);
            kind = K::Literal;
        } else if (c == QLatin1Char('"')) {
            end = endOfQuoted(s, i, c);
            kind = K::QuotedName;
        } else if (c == QLatin1Char('$') && !dollarTag(s, i).isEmpty()) {
            const QString tag = dollarTag(s, i);
            // The search for the closing tag starts just after the opening one, so in "$$ a $$"
            // the second "$$" closes it.
            end = s.indexOf(tag, i + tag.size());
            end = end < 0 ? n : end + tag.size();
            kind = K::DollarQuoted;
        } else if (c == QLatin1Char(':') && at(i + 1) == QLatin1Char(':')) {
            // Taking "::" as a single Symbol keeps "::text" from being read as a parameter named
            // text.
            end = i + 2;  // a cast, never a parameter
        } else if (c == QLatin1Char(':') &&
                   (at(i + 1).isLetter() || at(i + 1) == QLatin1Char('_'))) {
            while (end < n && isWordChar(s[end])) {
                ++end;
            }
            kind = K::Parameter;
        } else if (c.isDigit()) {
            // Only digits and dots count here, so "1e5" becomes the Number "1" followed by the
            // Word "e5".
            while (end < n && (s[end].isDigit() || s[end] == QLatin1Char('.'))) {
                ++end;
            }
            kind = K::Number;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (end < n && isWordChar(s[end])) {
                ++end;
            }
            kind = K::Word;
        }
        // Any character that no branch claims becomes a one-character Symbol.
        out.push_back({kind, s.mid(i, end - i)});
        i = end;
    }
    return out;
}
