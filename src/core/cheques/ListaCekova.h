#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "core/cheques/TCekovi.h"
#include "core/common/Format.h"

class Query;

// The rows of the cheque list, compact enough for a register of millions:
// numbers and dates kept as numbers, each firm name and unit mark kept once
// and shared, serial and account numbers in a common text store, rows in
// fixed blocks that never move. Texts are made when a row is shown.
class ListaCekova {
public:
    ListaCekova();
    ~ListaCekova();
    ListaCekova(ListaCekova&&) noexcept;
    ListaCekova& operator=(ListaCekova&&) noexcept;

    int size() const { return size_; }
    // Empties the list and gives its memory back.
    void clear();
    // Counts the clear() calls, so a caller can tell whether a fill began.
    quint32 generacija() const { return generacija_; }

    // Appends a row read by the list's statement (Cekovi::sqlListe) or a
    // record; returns its index. broj: the row's running number.
    struct Kolone {
        int id, idFirme, idRadnje, idBanke, realizovano, dRealizacije, dPrijema, dDospeca, serBr,
            firma, oznaka, brRn, iznos;
    };
    int dodajRed(const Query& q, const Kolone& k, int broj);
    int dodaj(const TCekovi& c, int broj);
    void zameni(int i, const TCekovi& c);

    TCekovi rekord(int i) const;
    int broj(int i) const { return red(i).broj; }
    qint64 id(int i) const { return red(i).id; }
    double iznos(int i) const { return red(i).iznos; }
    bool realizovano(int i) const { return red(i).realizovano; }
    // The shown text of a column (Cekovi::Kolona), the running number too.
    QString tekst(int i, int kolona, const Format::Separators& s) const;

    // The widest texts of the rows (indexes into this list), for column
    // widths: the first longest serial, account and mark, the largest amount.
    struct Najduze {
        QString serBr, brRn, oznaka;
        double najveciIznos = 0;
    };
    Najduze najduze(const std::vector<quint32>& redovi) const;

    // The rows (indexes into this list) in the order of a column's shown
    // text, ascending or descending, ties keeping their order: the order a
    // sort of the shown texts gives, without making a text per row.
    void poredaj(std::vector<quint32>& redovi, int kolona, bool opadajuce,
                 const Format::Separators& s) const;

private:
    // 104 bytes a row (ids are 64-bit); texts as places in the store.
    struct Red {
        double d_realizacije;
        double d_prijema;
        double d_dospeca;
        double iznos;
        qint64 id;
        qint64 id_firme;
        qint64 id_spec;
        qint64 id_radnje;
        qint64 id_banke;
        qint32 broj;
        quint32 firma;   // index into nazivi_
        quint32 oznaka;  // index into nazivi_
        quint32 serBr;   // place in the text store
        quint32 brRn;
        quint16 serBrLen;
        quint16 brRnLen;
        bool realizovano;
    };
    static_assert(sizeof(Red) == 104);
    // Blocks small enough that the last one's unused room is a few bytes a
    // row even at a hundred thousand rows.
    static constexpr int bitoviBloka = 12;
    static constexpr int redovaUBloku = 1 << bitoviBloka;
    static constexpr std::size_t bajtovaUBloku = 1 << 18;

    const Red& red(int i) const { return blokovi_[i >> bitoviBloka][i & (redovaUBloku - 1)]; }
    Red& red(int i) { return blokovi_[i >> bitoviBloka][i & (redovaUBloku - 1)]; }
    Red& novi();
    // Keeps a text's UTF-8 bytes; its place and length.
    void zapamti(QByteArrayView utf8, quint32& mesto, quint16& duzina);
    QByteArrayView tekstIz(quint32 mesto, quint16 duzina) const;
    quint32 naziv(const QString& text);
    quint32 nazivPoId(QHash<qint64, quint32>& poId, qint64 id, QByteArrayView utf8, bool razmak);

    std::vector<std::unique_ptr<Red[]>> blokovi_;
    int size_ = 0;
    quint32 generacija_ = 0;
    // The text store: blocks of 256 KB, a text never split between two.
    std::vector<std::unique_ptr<char[]>> tekstovi_;
    std::size_t popunjeno_ = 0;
    std::size_t kapacitet_ = 0;
    std::vector<QString> nazivi_;
    QHash<QString, quint32> naziviPoTekstu_;
    // Names met while loading, by firm and unit id: a firm's name is the
    // same on every row of one statement.
    QHash<qint64, quint32> firmePoId_;
    QHash<qint64, quint32> radnjePoId_;
};
