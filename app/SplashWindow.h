#pragma once
// "Splash": the window that shows the progress of the start-up, and the wait for a database
// server while the program connects.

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
    // The line under the picture ("Trwa ładowanie..." until set).
    void setNote(const QString &text);

    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Note = nullptr;
};

extern QPointer<SplashWindow> splashWindow;
