#include "core/data/PostgresDialect.h"

#include <utility>
#include <vector>

#include "core/data/SqlToken.h"

namespace PostgresDialect {

namespace {

using K = SqlToken::Kind;
using Tokens = std::vector<SqlToken>;
using Range = std::pair<size_t, size_t>;  // [first, last)

QString textOf(const Tokens& t, size_t from, size_t to) {
    QString out;
    for (size_t i = from; i < to && i < t.size(); ++i) {
        out += t[i].text;
    }
    return out;
}

// The first token from `i` that is neither space nor comment; `to` when
// there is none before it.
size_t meaningful(const Tokens& t, size_t i, size_t to) {
    while (i < to && t[i].isBlank()) {
        ++i;
    }
    return i;
}

// The ")" that closes the "(" at `open`; `to` when it is not closed.
size_t closing(const Tokens& t, size_t open, size_t to) {
    int depth = 0;
    for (size_t i = open; i < to; ++i) {
        if (t[i].isSymbol('(')) {
            ++depth;
        } else if (t[i].isSymbol(')') && --depth == 0) {
            return i;
        }
    }
    return to;
}

// The parts of [from, to) between the commas outside parentheses.
std::vector<Range> splitTopLevel(const Tokens& t, size_t from, size_t to) {
    std::vector<Range> parts;
    int depth = 0;
    size_t start = from;
    for (size_t i = from; i < to; ++i) {
        if (t[i].isSymbol('(')) {
            ++depth;
        } else if (t[i].isSymbol(')')) {
            --depth;
        } else if (depth == 0 && t[i].isSymbol(',')) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
    }
    parts.emplace_back(start, to);
    return parts;
}

// SQLite folds ASCII letters alone when it ignores case (LIKE, NOCASE,
// lower()); the server folds as its collation says. Under "C" it folds
// ASCII alone too, so what the file and the server find and how they
// order it are the same.
QString asciiFolded(const QString& function, const QString& argument) {
    return function + QStringLiteral("((") + argument + QStringLiteral(") collate \"C\")");
}

// The translation of a statement or of a part of one, piece by piece: a
// rewritten call is one piece, so that the operand before a COLLATE is
// found by pieces, not by characters.
class Translator {
public:
    Translator(const Tokens& tokens, QStringList& parameters)
        : t_(tokens), parameters_(parameters) {}

    QString run(size_t from, size_t to) {
        std::vector<SqlToken> out;
        for (size_t i = from; i < to;) {
            i = step(out, i, to);
        }
        QString text;
        for (const SqlToken& piece : out) {
            text += piece.text;
        }
        return text;
    }

private:
    QString part(size_t from, size_t to) { return Translator(t_, parameters_).run(from, to); }

    // Where the operand that ends `out` begins: a name (qualified or
    // quoted), or a call or parenthesised expression with the name before it.
    static size_t operandStart(const std::vector<SqlToken>& out) {
        size_t i = out.size();
        while (i > 0 && out[i - 1].isBlank()) {
            --i;
        }
        if (i > 0 && out[i - 1].isSymbol(')')) {
            int depth = 0;
            while (i > 0) {
                --i;
                if (out[i].isSymbol(')')) {
                    ++depth;
                } else if (out[i].isSymbol('(') && --depth == 0) {
                    break;
                }
            }
        }
        while (i > 0 && (out[i - 1].is(K::Word) || out[i - 1].is(K::QuotedName) ||
                         out[i - 1].isSymbol('.'))) {
            --i;
        }
        return i;
    }

    size_t step(std::vector<SqlToken>& out, size_t i, size_t to) {
        const SqlToken& token = t_[i];
        if (token.is(K::Parameter)) {
            const QString name = token.text.mid(1).toLower();
            qsizetype index = parameters_.indexOf(name);
            if (index < 0) {
                parameters_ << name;
                index = parameters_.size() - 1;
            }
            out.push_back({K::Symbol, QLatin1Char('$') + QString::number(index + 1)});
            return i + 1;
        }
        if (!token.is(K::Word)) {
            out.push_back(token);
            return i + 1;
        }
        const size_t next = meaningful(t_, i + 1, to);
        const bool call = next < to && t_[next].isSymbol('(');
        const size_t close = call ? closing(t_, next, to) : to;
        if (token.isWord(QLatin1String("true")) || token.isWord(QLatin1String("false"))) {
            out.push_back({K::Number, token.isWord(QLatin1String("true")) ? QStringLiteral("1")
                                                                          : QStringLiteral("0")});
        } else if (token.isWord(QLatin1String("like"))) {
            out.push_back({K::Word, QStringLiteral("ilike")});
        } else if (call &&
                   (token.isWord(QLatin1String("lower")) || token.isWord(QLatin1String("upper")))) {
            out.push_back({K::Word, asciiFolded(token.text.toLower(), part(next + 1, close))});
            return close + 1;
        } else if (token.isWord(QLatin1String("collate")) && next < to &&
                   t_[next].isWord(QLatin1String("nocase"))) {
            const size_t start = operandStart(out);
            QString operand;
            for (size_t k = start; k < out.size(); ++k) {
                operand += out[k].text;
            }
            out.resize(start);
            out.push_back({K::Word, asciiFolded(QStringLiteral("lower"), operand.trimmed())});
            out.push_back({K::Space, QStringLiteral(" ")});
            return next + 1;
        } else if (call && token.isWord(QLatin1String("group_concat"))) {
            const std::vector<Range> arguments = splitTopLevel(t_, next + 1, close);
            const QString value = part(arguments[0].first, arguments[0].second);
            const QString separator = arguments.size() > 1
                                          ? part(arguments[1].first, arguments[1].second)
                                          : QStringLiteral("','");
            out.push_back({K::Word, QStringLiteral("string_agg((") + value +
                                        QStringLiteral(")::text,") + separator + QLatin1Char(')')});
            return close + 1;
        } else if (call && token.isWord(QLatin1String("last_insert_rowid"))) {
            out.push_back({K::Word, QStringLiteral("lastval()")});
            return close + 1;
        } else if (call && token.isWord(QLatin1String("in")) &&
                   meaningful(t_, next + 1, close) == close) {
            // SQLite takes an empty list and matches nothing; the server
            // wants one value.
            out.push_back({K::Word, QStringLiteral("in (null)")});
            return close + 1;
        } else {
            out.push_back(token);
        }
        return i + 1;
    }

    const Tokens& t_;
    QStringList& parameters_;
};

// Where an ORDER BY's keys starting at `from` end: at a closing parenthesis
// of an enclosing expression, a clause that follows, or the end.
size_t endOfOrderBy(const Tokens& t, size_t from) {
    static const char* const next[] = {"limit", "offset", "for",       "fetch",
                                       "union", "except", "intersect", "window"};
    int depth = 0;
    for (size_t i = from; i < t.size(); ++i) {
        if (t[i].isSymbol('(')) {
            ++depth;
        } else if (t[i].isSymbol(')')) {
            if (depth-- == 0) {
                return i;
            }
        } else if (depth == 0 && t[i].isSymbol(';')) {
            return i;
        } else if (depth == 0 && t[i].is(K::Word)) {
            for (const char* word : next) {
                if (t[i].isWord(QLatin1String(word))) {
                    return i;
                }
            }
        }
    }
    return t.size();
}

// SQLite puts NULL before every value; the server puts it after. Each sort
// key gets the file's place for NULL, so lists come in the same order on
// both (the server's indexes are made in that order too).
QString nullsAsOnTheFile(const QString& sql) {
    const Tokens t = tokenizeSql(sql);
    QString out;
    size_t done = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isWord(QLatin1String("order"))) {
            continue;
        }
        const size_t by = meaningful(t, i + 1, t.size());
        if (by == t.size() || !t[by].isWord(QLatin1String("by"))) {
            continue;
        }
        const size_t end = endOfOrderBy(t, by + 1);
        QStringList keys;
        for (const auto& [first, last] : splitTopLevel(t, by + 1, end)) {
            const QString key = textOf(t, first, last);
            const QString trimmed = key.trimmed();
            bool nulls = false;
            size_t lastWord = last;
            for (size_t k = first; k < last; ++k) {
                nulls = nulls || t[k].isWord(QLatin1String("nulls"));
                if (!t[k].isBlank()) {
                    lastWord = k;
                }
            }
            if (trimmed.isEmpty() || nulls) {
                keys << key;
                continue;
            }
            const bool desc = lastWord < last && t[lastWord].isWord(QLatin1String("desc"));
            keys << QLatin1Char(' ') + trimmed +
                        (desc ? QStringLiteral(" nulls last") : QStringLiteral(" nulls first")) +
                        QLatin1Char(' ');
        }
        out += textOf(t, done, by + 1);
        out += keys.join(QLatin1Char(','));
        done = end;
        i = end == t.size() ? end : end - 1;
    }
    if (done == 0) {
        return sql;
    }
    out += textOf(t, done, t.size());
    return out;
}

}  // namespace

Translation translate(const QString& sql) {
    Translation t;
    const Tokens tokens = tokenizeSql(sql);
    t.sql = nullsAsOnTheFile(Translator(tokens, t.parameters).run(0, tokens.size())).toUtf8();
    return t;
}

QString serverDdl(const QString& statement) {
    // The script's comments would hide a definition's words; only
    // definitions lose them.
    Tokens t;
    for (SqlToken& token : tokenizeSql(statement)) {
        if (!token.is(K::Comment)) {
            t.push_back(std::move(token));
        }
    }
    const size_t n = t.size();
    const size_t create = meaningful(t, 0, n);
    if (create == n || !t[create].isWord(QLatin1String("create"))) {
        return statement;
    }
    size_t what = meaningful(t, create + 1, n);
    if (what < n && t[what].isWord(QLatin1String("table"))) {
        QString out;
        for (size_t i = 0; i < n; ++i) {
            const SqlToken& token = t[i];
            if (token.isWord(QLatin1String("integer"))) {
                // An integer key is the row's own number in SQLite; on the
                // server an identity column gives the same.
                const size_t primary = meaningful(t, i + 1, n);
                const size_t key = primary < n ? meaningful(t, primary + 1, n) : n;
                if (primary < n && t[primary].isWord(QLatin1String("primary")) && key < n &&
                    t[key].isWord(QLatin1String("key"))) {
                    out += QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
                    i = key;
                } else {
                    out += QStringLiteral("BIGINT");
                }
            } else if (token.isWord(QLatin1String("real"))) {
                out += QStringLiteral("DOUBLE PRECISION");
            } else if (token.isWord(QLatin1String("text"))) {
                // Texts compare and sort by their bytes, as on the file,
                // whatever locale the server's database was made with.
                out += QStringLiteral("TEXT COLLATE \"C\"");
            } else {
                out += token.text;
            }
        }
        return out;
    }
    if (what < n && t[what].isWord(QLatin1String("unique"))) {
        what = meaningful(t, what + 1, n);
    }
    if (what == n || !t[what].isWord(QLatin1String("index"))) {
        return statement;
    }
    size_t on = what + 1;
    while (on < n && !t[on].isWord(QLatin1String("on"))) {
        ++on;
    }
    const size_t table = meaningful(t, on + 1, n);
    const size_t open = table < n ? meaningful(t, table + 1, n) : n;
    if (on == n || table == n || !t[table].is(K::Word) || open == n || !t[open].isSymbol('(')) {
        return statement;
    }
    const size_t close = closing(t, open, n);
    if (close == n) {
        return textOf(t, 0, n);
    }
    // The server wants an expression in an index's list in its own
    // parentheses, and each key in the file's order: NULL first.
    QStringList parts;
    for (const auto& [first, last] : splitTopLevel(t, open + 1, close)) {
        const size_t word = meaningful(t, first, last);
        const bool plain =
            word < last && t[word].is(K::Word) && meaningful(t, word + 1, last) == last;
        const QString key = textOf(t, first, last).trimmed();
        parts << (plain ? key : QLatin1Char('(') + key + QLatin1Char(')')) +
                     QStringLiteral(" NULLS FIRST");
    }
    return textOf(t, 0, open + 1) + parts.join(QLatin1Char(',')) + textOf(t, close, n);
}

QStringList statementsOf(const QString& script) {
    const Tokens t = tokenizeSql(script);
    QStringList out;
    size_t start = 0;
    const auto add = [&](size_t end) {
        if (meaningful(t, start, end) < end) {
            out << textOf(t, start, end);
        }
        start = end + 1;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].isSymbol(';')) {
            add(i);
        }
    }
    add(t.size());
    return out;
}

}  // namespace PostgresDialect
