#include "reports/ReportPrintDialog.h"

#include "reports/ReportFileWriter.h"
#include "widgets/MessageBox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace Reports {

ReportPrintDialog::ReportPrintDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
{
    // The program checks the file when OK is clicked, in place of the dialog's own check.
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
        // Asked here whatever Qt's dialog would do: its own question sits in a private slot
        // that not every Qt has, and without it a file would be replaced unasked.
        if (QFileInfo::exists(file->text())
            && !Msg::askYesNo(QStringLiteral("Potwierdzenie"), overwriteQuestion(file->text()), this))
            return;
    }
    accept();
}

QString ReportPrintDialog::overwriteQuestion(const QString &file)
{
    return QStringLiteral("Plik „%1” już istnieje. Zastąpić go?").arg(QDir::toNativeSeparators(file));
}

} // namespace Reports
