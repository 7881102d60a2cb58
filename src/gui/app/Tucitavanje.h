#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "core/common/Napredak.h"

class QLabel;
class QProgressBar;
class QPushButton;

// "MOLIMO PRIČEKAJTE...": shown over the main window while a long reload runs
// on the user-interface thread; the whole program shows the hourglass then.
// A long job that tells its progress (Pracenje) also shows what it does, how
// far it is and, when it may be stopped, "Prekini".
class Tucitavanje final : public QWidget {
    Q_OBJECT
public:
    explicit Tucitavanje(QWidget* mainWindow);

    // Shows and paints the window at once, before the work starts.
    void prikazi();
    void zatvori();

    // Keeps the window up for a scope, also when the work throws.
    class Prikaz {
    public:
        explicit Prikaz(Tucitavanje* window) : window_(window) {
            if (window_) {
                window_->prikazi();
            }
        }
        ~Prikaz() {
            if (window_) {
                window_->zatvori();
            }
        }
        Prikaz(const Prikaz&) = delete;
        Prikaz& operator=(const Prikaz&) = delete;

    private:
        Tucitavanje* window_;
    };

    // The window up for a job that tells its progress. A few times a second
    // it repaints and takes the clicks on its own "Prekini" (nothing else of
    // the program takes input meanwhile). Without a window it only counts.
    class Pracenje final : public Napredak {
    public:
        Pracenje(Tucitavanje* window, bool mozePrekid);
        ~Pracenje() override;
        Pracenje(const Pracenje&) = delete;
        Pracenje& operator=(const Pracenje&) = delete;
        bool javi(const QString& faza, qint64 uradjeno, qint64 ukupno) override;

    private:
        Tucitavanje* window_;
        QElapsedTimer sat_;
        qint64 poslednji_ = -1;
    };

    QLabel* Faza = nullptr;
    QProgressBar* Traka = nullptr;
    QPushButton* Prekini = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prikaziNapredak(bool mozePrekid);
    void sakrijNapredak();

    QWidget* mainWindow_;
    bool cursorSet_ = false;
    bool prekinuto_ = false;
};
