#pragma once

#include <QSplashScreen>

// What the user sees from the first moment of start-up until the main
// window shows: the program's name and "Učitavanje...". A large register
// takes seconds to open, and a window that comes only then looks like a
// program that did not start.
class PocetniEkran final : public QSplashScreen {
    Q_OBJECT
public:
    PocetniEkran();
};
