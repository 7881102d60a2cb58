#include "registers/TBankeStrana.h"

TBankeStrana::TBankeStrana(Okruzenje& okruzenje, QWidget* parent)
    : QWidget(parent), okruzenje_(okruzenje) {
    setObjectName(QStringLiteral("TabSheet2"));
}

void TBankeStrana::UcitajBanke() {}
