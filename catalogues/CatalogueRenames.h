#pragma once
// Tells the program's open windows that a product or a dish has been renamed, once the
// rename is committed: the stored documents already name it anew (RenameCarry), and an
// open document follows so that its next save does not write the old name back. Start-up
// makes the one notifier and hands it to whoever saves a rename and to the document hosts.

#include <QObject>
#include <QString>

class CatalogueRenames : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The catalogue codes the document rows store (ZRODLO, BAZA).
    static inline const QString kInstitute = QStringLiteral("I");
    static inline const QString kOwn = QStringLiteral("W");
    static inline const QString kDish = QStringLiteral("P");

    // Whether a row's name names what the catalogue holds under name: the database compares
    // without the blanks that end a text.
    static bool sameName(const QString &rowName, const QString &name);

    // Emits renamed when the name did change.
    void tell(const QString &source, const QString &oldName, const QString &newName);

signals:
    // The product or dish of catalogue source (kInstitute, kOwn, kDish) called oldName is
    // called newName from now on.
    void renamed(const QString &source, const QString &oldName, const QString &newName);
};
