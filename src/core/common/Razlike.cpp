#include "core/common/Razlike.h"

void Razlike::uporedi(const QString& recenica, const QString& procitano, const QString& sada) {
    if (procitano != sada) {
        QString r = recenica.arg(procitano, sada);
        // A value that ends its sentence with its own point ("d.o.o.").
        if (r.endsWith(QLatin1String(".."))) {
            r.chop(1);
        }
        recenice_ << r;
    }
}
