#pragma once
// "Drukuj": the system's print dialog, which tells in Polish why a file chosen to print into
// cannot be written (its folder missing or not the user's to write in, a read-only file),
// where Qt's dialog would call each of them a read-only file, and asks before an existing
// file is replaced; "Nie" keeps the dialog open for another name.

#include <QPrintDialog>

namespace Reports {

class ReportPrintDialog : public QPrintDialog {
public:
    explicit ReportPrintDialog(QPrinter *printer, QWidget *parent = nullptr);

    // The question asked before file is replaced.
    static QString overwriteQuestion(const QString &file);

private:
    void onOkClicked();
};

} // namespace Reports
