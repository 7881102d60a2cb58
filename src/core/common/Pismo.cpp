#include "core/common/Pismo.h"

namespace Pismo {

namespace {

// The Latin of each Cyrillic letter а (U+0430) to џ (U+045F) that Serbian
// uses; the rest of the block stays as it is.
const char16_t* latinica(char16_t c) {
    switch (c) {
        case u'а':
            return u"a";
        case u'б':
            return u"b";
        case u'в':
            return u"v";
        case u'г':
            return u"g";
        case u'д':
            return u"d";
        case u'ђ':
            return u"đ";
        case u'е':
            return u"e";
        case u'ж':
            return u"ž";
        case u'з':
            return u"z";
        case u'и':
            return u"i";
        case u'ј':
            return u"j";
        case u'к':
            return u"k";
        case u'л':
            return u"l";
        case u'љ':
            return u"lj";
        case u'м':
            return u"m";
        case u'н':
            return u"n";
        case u'њ':
            return u"nj";
        case u'о':
            return u"o";
        case u'п':
            return u"p";
        case u'р':
            return u"r";
        case u'с':
            return u"s";
        case u'т':
            return u"t";
        case u'ћ':
            return u"ć";
        case u'у':
            return u"u";
        case u'ф':
            return u"f";
        case u'х':
            return u"h";
        case u'ц':
            return u"c";
        case u'ч':
            return u"č";
        case u'џ':
            return u"dž";
        case u'ш':
            return u"š";
        default:
            return nullptr;
    }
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

}  // namespace Pismo
