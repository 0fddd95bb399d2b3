#pragma once
// "Form3": an empty window created at start-up and never shown.

#include <QDialog>
#include <QPointer>

class EmptyDialog : public QDialog {
    Q_OBJECT
public:
    explicit EmptyDialog(QWidget *parent = nullptr);
};
