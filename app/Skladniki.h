#pragma once
// An empty window created at start-up and never shown.

#include <QDialog>
#include <QPointer>

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
};

extern QPointer<TForm3> Form3;
