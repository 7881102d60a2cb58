/*
 * Builds Serbian-for-Serbia locales in the script that postaviSrpskoPismo sets, Latin until it is
 * called.
 */
#include "gui/common/SrpskiLocale.h"

namespace {
QLocale::Script pismo = QLocale::LatinScript;
}

QLocale srpskiLocale() {
    return QLocale(QLocale::Serbian, pismo, QLocale::Serbia);
}

void postaviSrpskoPismo(QLocale::Script script) {
    pismo = script;
}
