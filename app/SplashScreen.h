#pragma once
// The window that shows the progress of the start-up.

#include <QPointer>
#include <QWidget>

class QProgressBar;

class TSplash : public QWidget {
    Q_OBJECT
public:
    explicit TSplash(QWidget *parent = nullptr);

    // One more creation step done; the bar stays full once it reaches its maximum.
    void advance();

    QProgressBar *ProgressBar1 = nullptr;
};

extern QPointer<TSplash> Splash;
