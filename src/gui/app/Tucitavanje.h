#pragma once

#include <QWidget>

// "MOLIMO PRIČEKAJTE...": shown over the main window while a long reload runs
// on the user-interface thread; the whole program shows the hourglass then.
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

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* mainWindow_;
    bool cursorSet_ = false;
};
