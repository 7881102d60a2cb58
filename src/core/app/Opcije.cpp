/*
 * Holds the running option values together with the printer and paper lists their indexes point
 * into, and emits promenjeno after every change. postavi and postaviStampace match the stored
 * printers against the current list, and a printer is matched first by its stored name, so its
 * index follows it when the system's list shifts. postaviPapire drops the paper choice, so
 * izaberiPapir comes after it.
 */
#include "core/app/Opcije.h"

#include <algorithm>

namespace {
// An index inside [0, count) is kept and any other becomes -1; with count 3, index 3 gives -1.
int uListi(int index, qsizetype count) {
    return index >= 0 && index < count ? index : -1;
}
}  // namespace

Opcije::Opcije(QObject* parent) : QObject(parent) {}

void Opcije::postavi(const VrednostiOpcija& v) {
    v_ = v;
    if (v_.DaniUpozorenja < 1) {
        v_.DaniUpozorenja = 7;
    }
    v_.ogranici();
    v_.Papir = uListi(v_.Papir, papiri_.size());
    proveriIndekse();
    Q_EMIT promenjeno();
}

void Opcije::izmeni(const std::function<void(VrednostiOpcija&)>& change) {
    change(v_);
    pratiNazive();
    Q_EMIT promenjeno();
}

void Opcije::pratiNazive() {
    for (auto [index, naziv] : {std::pair{&v_.Printer, &v_.PrinterNaziv},
                                std::pair{&v_.PrinterVir, &v_.PrinterVirNaziv}}) {
        if (uListi(*index, stampaci_.size()) >= 0) {
            *naziv = stampaci_[*index];
        }
    }
}

void Opcije::nadjiStampac(int& index, QString& naziv) {
    if (!naziv.isEmpty()) {
        index = static_cast<int>(stampaci_.indexOf(naziv));
        // A remembered name that is not installed leaves the index at -1 and is listed once in
        // nestali_.
        if (index < 0 && !nestali_.contains(naziv)) {
            nestali_ << naziv;
        }
        return;
    }
    if (index == VrednostiOpcija::podrazumevaniStampac) {
        // Nothing stored: the system's default, else the first.
        index = std::max(0, static_cast<int>(stampaci_.indexOf(podrazumevani_)));
    }
    // A missing or empty default makes indexOf -1, so max picks 0, the first printer; on an empty
    // list uListi then turns that into -1 and the name is cleared.
    index = uListi(index, stampaci_.size());
    naziv = index >= 0 ? stampaci_[index] : QString();
}

void Opcije::proveriIndekse() {
    nestali_.clear();
    nadjiStampac(v_.Printer, v_.PrinterNaziv);
    nadjiStampac(v_.PrinterVir, v_.PrinterVirNaziv);
}

void Opcije::postaviStampace(const QStringList& names, const QString& podrazumevani) {
    stampaci_ = names;
    podrazumevani_ = podrazumevani;
    proveriIndekse();
    Q_EMIT promenjeno();
}

void Opcije::postaviPapire(const QStringList& names) {
    papiri_ = names;
    v_.Papir = -1;
    Q_EMIT promenjeno();
}

void Opcije::izaberiPapir(int index) {
    if (index == VrednostiOpcija::podrazumevaniPapir) {
        // A new installation: A4, the paper of the templates, else the first.
        index = std::max(0, static_cast<int>(papiri_.indexOf(QStringLiteral("A4"))));
    }
    v_.Papir = uListi(index, papiri_.size());
    Q_EMIT promenjeno();
}

QString Opcije::stampac(int index) const {
    return uListi(index, stampaci_.size()) < 0 ? QString() : stampaci_[index];
}

QString Opcije::papir() const {
    return uListi(v_.Papir, papiri_.size()) < 0 ? QString() : papiri_[v_.Papir];
}
