#include "core/app/Opcije.h"

namespace {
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
    v_.Papir = uListi(v_.Papir, papiri_.size());
    proveriIndekse();
    Q_EMIT promenjeno();
}

void Opcije::izmeni(const std::function<void(VrednostiOpcija&)>& change) {
    change(v_);
    Q_EMIT promenjeno();
}

void Opcije::proveriIndekse() {
    v_.Printer = uListi(v_.Printer, stampaci_.size());
    v_.PrinterVir = uListi(v_.PrinterVir, stampaci_.size());
    v_.PrinterVirTip = uListi(v_.PrinterVirTip, 2);
}

void Opcije::postaviStampace(const QStringList& names) {
    stampaci_ = names;
    proveriIndekse();
    Q_EMIT promenjeno();
}

void Opcije::postaviPapire(const QStringList& names) {
    papiri_ = names;
    v_.Papir = -1;
    Q_EMIT promenjeno();
}

void Opcije::izaberiPapir(int index) {
    v_.Papir = uListi(index, papiri_.size());
    Q_EMIT promenjeno();
}

QString Opcije::stampac(int index) const {
    return uListi(index, stampaci_.size()) < 0 ? QString() : stampaci_[index];
}

QString Opcije::papir() const {
    return uListi(v_.Papir, papiri_.size()) < 0 ? QString() : papiri_[v_.Papir];
}
