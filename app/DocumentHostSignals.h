#pragma once
// The signals of a DocumentWindowHost: a class template cannot declare signals, so every
// host derives from this one.

#include <QObject>

class QWidget;

class DocumentHostSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The open window of the host: a new one, or null once it has closed. Its type is the
    // host's Window.
    void windowChanged(QWidget *window);
};
