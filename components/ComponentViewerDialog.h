#pragma once
// "Szczegóły normy" and "Szczegóły produktu", the component-value viewer: the stored values
// of one norm group or one product, one row per component that the component choice flags for
// analysis. Read-only.
//
// The opener says what to show: a norm (its table and IDENT) or a product (its table and
// name). The viewer reads through its own statements, so the opener's lists are untouched.

#include "components/ComponentDetails.h"

#include <QDialog>
#include <QPointer>

class Database;
class QGroupBox;
class QPushButton;
class QTableWidget;

class ComponentViewerDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString kNormCaption = QStringLiteral("Szczegóły normy");
    static inline const QString kProductCaption = QStringLiteral("Szczegóły produktu");

    explicit ComponentViewerDialog(Database &database, QWidget *parent = nullptr);

    // Sets the caption for the subject, fills the window and shows it modally.
    void showFor(const ComponentDetailSubject &subject);
    // Fills the group caption and the grid; a database error is shown to the user.
    void loadContents(const ComponentDetailSubject &subject);

private:
    Database &m_database;

    QGroupBox *m_subjectBox = nullptr;    // GroupBox1, titled with the norm group or product
    QTableWidget *m_valuesGrid = nullptr; // NormDetGrid
    QPushButton *m_closeButton = nullptr; // "Zamknij", ZamknijBut
};
