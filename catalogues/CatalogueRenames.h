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

    // Whether a row's name names what the catalogue holds under name: the database compares
    // without the blanks that end a text.
    static bool sameName(const QString &rowName, const QString &name);

    // Emits renamed when the name did change.
    void tell(const QString &source, const QString &oldName, const QString &newName);

signals:
    // The product or dish of catalogue source (a CatalogueCodes code) called oldName is
    // called newName from now on.
    void renamed(const QString &source, const QString &oldName, const QString &newName);
};
