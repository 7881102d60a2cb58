#include "registers/TFirmeStrana.h"

TFirmeStrana::TFirmeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet1"));
}

void TFirmeStrana::UcitajFirme() {}
