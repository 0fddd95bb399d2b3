#pragma once
// "Splash": the window that shows the progress of the start-up, and the wait for a database
// server ("Łączenie z serwerem …") or for the upgrade of an older database
// ("Aktualizacja bazy danych…") while the program connects.

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

    // One more creation step done; the bar stays full once it reaches its maximum.
    void advance();
    // The bar full at once, for a wait that is no step of the start-up.
    void fillBar();
    // The line under the picture ("Trwa ładowanie..." until set).
    void setNote(const QString &text);

private:
    QProgressBar *m_progressBar = nullptr; // ProgressBar1
    QLabel *m_noteLabel = nullptr;         // Note
};
