#pragma once

#include <QString>
#include <vector>

// One piece of an SQL text as both engines read it. Every rewrite of a
// statement for the server walks these, so a quote, a comment or a dollar
// body is never taken for a keyword or a parenthesis.
struct SqlToken {
    enum class Kind {
        Space,
        Comment,       // -- to the end of the line, or /* */
        Literal,       // 'text', '' inside
        QuotedName,    // "name", "" inside
        DollarQuoted,  // $tag$ body $tag$
        Word,          // a name or keyword (letters, digits, _)
        Number,
        Parameter,  // :name
        Symbol,     // any other character; "::" is one
    };

    Kind kind;
    QString text;

    bool is(Kind k) const { return kind == k; }
    // A word, whatever its case.
    bool isWord(QLatin1String word) const {
        return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(char c) const {
        return kind == Kind::Symbol && text.size() == 1 && text[0] == QLatin1Char(c);
    }
    // Space and comments: what separates the tokens that mean something.
    bool isBlank() const { return kind == Kind::Space || kind == Kind::Comment; }
};

// The tokens of `sql`; joined, their texts give `sql` back. An unclosed
// quote or comment runs to the end.
std::vector<SqlToken> tokenizeSql(const QString& sql);
