#include "reports/ReportPrintDialog.h"

#include "reports/ReportFileWriter.h"
#include "widgets/MessageBox.h"

#include <QDialogButtonBox>
#include <QLineEdit>

namespace Reports {

ReportPrintDialog::ReportPrintDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
{
    // The dialog checks the file when its OK is clicked, before it accepts: the program's
    // check goes first.
    if (auto *buttons = findChild<QDialogButtonBox *>()) {
        disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
        connect(buttons, &QDialogButtonBox::accepted, this, &ReportPrintDialog::onOkClicked);
    }
}

void ReportPrintDialog::onOkClicked()
{
    // The dialog's field of the file's name, which it enables while the output is a file.
    const auto *file = findChild<QLineEdit *>(QStringLiteral("filename"));
    if (file && file->isEnabled() && !file->text().isEmpty()) {
        const QString reason = ReportFileWriter::refusal(file->text());
        if (!reason.isEmpty()) {
            // As the program tells a file it cannot write once printing has begun.
            Msg::error(QStringLiteral("Błąd"),
                       ReportFileWriter::unwritableMessage(file->text()) + QLatin1Char('\n') + reason,
                       this);
            return;
        }
    }
    // Then the dialog's own check (it asks before a file is overwritten), which accepts.
    if (!QMetaObject::invokeMethod(this, "_q_checkFields"))
        accept();
}

} // namespace Reports
