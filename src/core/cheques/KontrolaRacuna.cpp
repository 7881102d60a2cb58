/*
 * Computes and checks the two control digits of account numbers. Digits are kept and letters
 * become two-digit numbers. "00" is appended, the result is taken mod 97, and that remainder is
 * subtracted from 98. punRacun builds the hyphenated full form from a bank code and account part.
 * ProveriKontrolniBroj recomputes the control digits and compares them with the typed ones.
 * kanonskiRacun gives one written form for lookups.
 */
#include "core/cheques/KontrolaRacuna.h"

namespace KontrolaRacuna {

int OstatakDeljenja(const QString& digits, int modulus) {
    // Exact long division, one digit at a time; the same result as reducing
    // the string chunk by chunk.
    qint64 remainder = 0;
    for (const QChar c : digits) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // The remainder stays below the modulus, so remainder * 10 + 9 cannot overflow. For
            // example, "123" mod 97 goes 1, 12, then 123 % 97 = 26.
            remainder = (remainder * 10 + (c.unicode() - '0')) % modulus;
        }
    }
    return static_cast<int>(remainder);
}

QString KontrolniBroj(const QString& text) {
    QString digits;
    for (const QChar c : text.toUpper()) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            digits.append(c);
        } else if (u >= 'A' && u <= 'Z') {
            // A letter becomes two digits, so 'A' appends "10" and 'Z' appends "35".
            digits.append(QString::number(u - 'A' + 10));
        }
    }
    digits.append(QStringLiteral("00"));
    // The result is 98 minus a remainder from 0 to 96, so it runs from 2 to 98. It is padded to
    // two digits, so a remainder of 95 gives "03".
    return QStringLiteral("%1").arg(98 - OstatakDeljenja(digits, 97), 2, 10, QLatin1Char('0'));
}

QString punRacun(const QString& bankCode, qint64 accountPart) {
    const QString part = QStringLiteral("%1").arg(accountPart, 13, 10, QLatin1Char('0'));
    return bankCode + QLatin1Char('-') + part + QLatin1Char('-') + KontrolniBroj(bankCode + part);
}

QString ProveriKontrolniBroj(const QString& typed) {
    QString s = typed;
    s.remove(QLatin1Char('-'));
    const qsizetype length = s.size();
    const QString bank = s.left(3);
    // With five characters or fewer the account part is empty, and bank and control may overlap.
    QString account = length > 5 ? s.mid(3, length - 5) : QString();
    const QString control = s.right(2);
    if (account.size() <= 13) {
        account = account.rightJustified(13, QLatin1Char('0'));
    }
    if (KontrolniBroj(bank + account) != control) {
        return {};
    }
    return bank + QLatin1Char('-') + account + QLatin1Char('-') + control;
}

bool pripadaBanci(const QString& typed, const QString& bankAccount) {
    return typed.left(3) == bankAccount.mid(4, 3);
}

QString kanonskiRacun(const QString& racun) {
    QString x = racun;
    x.remove(QLatin1Char('-')).remove(QLatin1Char(' ')).remove(QLatin1Char('.'));
    const qsizetype n = x.size();
    if (n <= 5) {
        return x;
    }
    // For "160000000001234595" the middle is "0000000012345", which becomes "12345". An all-zero
    // middle comes out empty.
    QStringView middle = QStringView(x).mid(3, n - 5);
    while (!middle.isEmpty() && middle.front() == QLatin1Char('0')) {
        middle = middle.mid(1);
    }
    return x.left(3) + QLatin1Char('-') + middle.toString() + QLatin1Char('-') + x.right(2);
}

}  // namespace KontrolaRacuna
