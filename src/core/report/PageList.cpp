/*
 * Turns a typed page list into distinct page numbers, in the order they were first named and kept
 * within 1..pageCount. Spaces are removed first. Parts are separated by commas, and each part is a
 * single page or a range whose start or end may be left empty. For example, with 6 pages, "3-,
 * 1-2, 2" gives [3,4,5,6,1,2], and "-" alone gives every page.
 */
#include "core/report/PageList.h"

#include <QStringList>
#include <algorithm>

#include "core/common/Error.h"
#include "core/common/Natpis.h"

namespace PageList {

namespace {

// Rejects anything that is not an integer, and anything below 1. The message quotes the whole
// input and the offending part.
int number(const QString& text, const QString& whole) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1) {
        throw Error(
            ui("Zadate stranice „%1“ nisu ispravne: „%2“ nije broj strane.").arg(whole, text));
    }
    return n;
}

}  // namespace

std::vector<int> parse(const QString& text, int pageCount) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    if (t.isEmpty()) {
        throw Error(ui("Niste zadali stranice za štampu."));
    }
    std::vector<int> pages;
    for (const QString& part : t.split(QLatin1Char(','))) {
        if (part.isEmpty()) {
            throw Error(ui("Zadate stranice „%1“ nisu ispravne.").arg(text));
        }
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        int from = 0;
        int to = 0;
        if (dash < 0) {
            from = to = number(part, text);
        } else {
            // Only the first dash splits the part, so "1-2-3" fails because "2-3" is not a number.
            from = dash == 0 ? 1 : number(part.left(dash), text);
            // An open end runs to the last page. Taking max with `from` makes "9-" on a 6-page
            // report a range from 9 to 9 rather than a backward range; it then contributes no
            // pages.
            to = dash == part.size() - 1 ? std::max(pageCount, from)
                                         : number(part.mid(dash + 1), text);
            if (to < from) {
                throw Error(ui("Zadate stranice „%1“ nisu ispravne: opseg %2 ide "
                               "unazad.")
                                .arg(text, part));
            }
        }
        // Pages beyond pageCount are dropped without error. The input fails only when nothing at
        // all remains, as checked below.
        for (int p = from; p <= std::min(to, pageCount); ++p) {
            if (std::find(pages.begin(), pages.end(), p) == pages.end()) {
                pages.push_back(p);
            }
        }
    }
    if (pages.empty()) {
        throw Error(
            ui("Zadate stranice „%1“ ne postoje: izveštaj ima %2 str.").arg(text).arg(pageCount));
    }
    return pages;
}

}  // namespace PageList
