#pragma once
// "Drukuj": the system's print dialog, which tells in Polish why a file chosen to print into
// cannot be written (its folder missing or not the user's to write in, a read-only file)
// before the dialog's own check of the file, which calls each of them a read-only file.

#include <QPrintDialog>

namespace Reports {

class ReportPrintDialog : public QPrintDialog {
public:
    explicit ReportPrintDialog(QPrinter *printer, QWidget *parent = nullptr);

private:
    void onOkClicked();
};

} // namespace Reports
