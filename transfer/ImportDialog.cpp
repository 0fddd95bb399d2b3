/*
 * Runs the dialog's six import commands, each of which ends in runCommand with one ImportTables
 * command. runCommand takes the version from the exclusive check-box group. It then gets the
 * source from source(): either the database the alias names, or a file the user picks, with a .GBK
 * backup first restored by gbak into a temporary directory. It reads and converts the tables, asks
 * a question built by replacementOf, writes them with ImportTables::replaceTables, and reports the
 * row counts and lists. The anonymous-namespace helpers turn engine and gbak texts into a Problem,
 * shown as a message with details. Every step sets the progress label, which showProgress repaints
 * at once.
 */
#include "transfer/ImportDialog.h"

#include "catalogues/UnnamedRows.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/ShortList.h"
#include "transfer/GbakProgressDialog.h"
#include "widgets/FileChooser.h"
#include "widgets/Icons.h"
#include "widgets/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Title of the warning, question and report boxes of runCommand; its error boxes use their own
// title.
const QString kTitle = QStringLiteral("Import danych");

// Sets the object name and a fixed minimum size on each command button; the parent owns the
// button, so Qt deletes it with the dialog.
QPushButton *commandButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(185, 41);
    return button;
}

// Takes only the last character of the alias: "Zoda5" gives "Zoda 5", and an empty alias gives
// "Zoda " alone.
QString versionOf(const QString &alias)
{
    return QStringLiteral("Zoda ") + alias.right(1);
}

// "1 produktem własnym", "2 produktami własnymi": a count in the instrumental, whose plural
// has one form for every count but 1.
QString countOf(qsizetype count, const char *one, const char *many)
{
    // Count 2 with "grupą norm" and "grupami norm" gives "2 grupami norm"; 0 also takes the many
    // form.
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

// What a command replaces, as the user knows it, and with what: the subject of the question
// before it runs. from names the source ("pliku „…”"); source is that source as a subject
// ("plik „…”"). The warning when the source holds nothing of the catalogue is empty when it holds some.
struct Replacement {
    QString sentence;
    QString emptyWarning;
};

// Counts come from the converted tables, after conversion has left rows out, so the question names
// what will actually be written. For example, 12 rows of RYNKW and 1 of KINDSW make the
// own-products sentence with "12 produktami własnymi" and "1 grupą produktów".
Replacement replacementOf(ImportTables::Command command, const QList<ImportTables::ConvertedTable> &tables,
                          const QString &from, const QString &source)
{
    using C = ImportTables::Command;
    // The first converted table of that name gives the count; a table absent from tables counts 0,
    // which brings on the empty warning.
    const auto rowsOf = [&tables](const char *name) {
        for (const ImportTables::ConvertedTable &table : tables)
            if (table.copy.table == QLatin1String(name))
                return table.rows.size();
        return qsizetype(0);
    };
    // Gives a warning only for a count of 0; any positive count gives an empty string, which
    // runCommand reads as "no warning" and answers with the Question icon.
    const auto empty = [&source](qsizetype count, const QString &none, const QString &all) {
        return count > 0 ? QString()
                         : QStringLiteral("Uwaga: %1 nie zawiera żadnych %2. Import usunie wszystkie %3 z bazy.")
                               .arg(source, none, all);
    };
    // Shared form of the three catalogue commands: only the item count decides the empty warning,
    // so a source holding groups but no items still warns; the group count appears only in the
    // sentence.
    const auto catalogue = [&](const QString &replaced, qsizetype count, const char *one, const char *many,
                               qsizetype groups, const char *oneGroup, const char *manyGroups, const QString &none,
                               const QString &all) {
        return Replacement{QStringLiteral("%1 zostaną zastąpione %2 z %3, a ich grupy – %4.")
                               .arg(replaced, countOf(count, one, many), from, countOf(groups, oneGroup, manyGroups)),
                           empty(count, none, all)};
    };
    switch (command) {
    case C::NormsInstitute:
    case C::NormsOwn: {
        // Norm commands count groups, the distinct IDENTs across all converted norm tables, rather
        // than rows, since one group has a row in several level tables.
        const bool own = command == C::NormsOwn;
        const int groups = ImportTables::normGroupsOf(tables);
        return {QStringLiteral("Normy %1 (dla osób zdrowych i dla osób chorych) zostaną zastąpione %2 z %3.")
                    .arg(own ? QStringLiteral("własne") : QStringLiteral("IŻŻ"),
                         countOf(groups, "grupą norm", "grupami norm"), from),
                empty(groups, own ? QStringLiteral("norm własnych") : QStringLiteral("norm IŻŻ"),
                      own ? QStringLiteral("normy własne") : QStringLiteral("normy IŻŻ"))};
    }
    case C::ProductsOwn:
        return catalogue(QStringLiteral("Produkty własne"), rowsOf("RYNKW"), "produktem własnym",
                         "produktami własnymi", rowsOf("KINDSW"), "grupą produktów", "grupami produktów",
                         QStringLiteral("produktów własnych"), QStringLiteral("produkty własne"));
    case C::ProductsInstitute:
        return catalogue(QStringLiteral("Produkty IŻŻ"), rowsOf("WOPRYN01"), "produktem IŻŻ", "produktami IŻŻ",
                         rowsOf("KINDS"), "grupą produktów", "grupami produktów", QStringLiteral("produktów IŻŻ"),
                         QStringLiteral("produkty IŻŻ"));
    case C::DishesOwn:
        return catalogue(QStringLiteral("Potrawy własne z ich składnikami"), rowsOf("POTRAWY"), "potrawą",
                         "potrawami", rowsOf("KINDSPOT"), "grupą potraw", "grupami potraw", QStringLiteral("potraw"),
                         QStringLiteral("potrawy własne"));
    // The settings command never carries an empty warning.
    case C::Settings:
        return {QStringLiteral("Nazwy posiłków, norma posiłku profilaktycznego, straty składników, wybór składników "
                               "do analiz, nazwy składników i lista rodzajów zostaną zastąpione danymi z %1.")
                    .arg(from),
                QString()};
    }
    // Reached only for a value outside the enumeration: an empty sentence and no warning.
    return {};
}

// Case-insensitive substring test; an empty phrase list gives false.
bool containsAny(const QString &text, std::initializer_list<const char *> phrases)
{
    for (const char *phrase : phrases)
        if (text.contains(QLatin1String(phrase), Qt::CaseInsensitive))
            return true;
    return false;
}

// What a failure shows: text in the message box, details in its expandable details.
struct Problem {
    QString text;    // what is wrong, in Polish
    QString details; // the engine's or the tool's own words
};

// The on-disk structure the engine found in a file and the one it reads, as its text of
// isc_wrong_ods gives them ("found 13.0, support 12.2"): whether the file is newer; nothing
// when the text does not say.
std::optional<bool> writtenByNewerServer(const QString &engineText)
{
    // Static, so the pattern is built once; captures 1 and 2 are the found major and minor
    // numbers, 3 and 4 the supported ones.
    static const QRegularExpression versions(QStringLiteral("found (\\d+)\\.(\\d+), support (\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch found = versions.match(engineText);
    if (!found.hasMatch())
        return std::nullopt;
    const auto number = [&found](int n) { return found.captured(n).toInt(); };
    // Pairs compare the major number first, then the minor: found 13.0 and support 12.2 give
    // (13,0) > (12,2), so true. Found 11.2 and support 12.0 give false, and so do equal versions.
    return std::pair(number(1), number(2)) > std::pair(number(3), number(4));
}

// A chosen file that the database engine did not open.
Problem unopenedDatabase(const QString &file, const QString &engineText)
{
    const QString head = QStringLiteral("Nie można otworzyć bazy „%1”.\n").arg(file);
    // Structure mismatch first. A false result (older or equal) asks for a backup; true says
    // "nowsza". No versions in the text gives nullopt, which fails the comparison with false and
    // says "inna" through value_or.
    if (containsAny(engineText, {"on-disk structure"})) {
        const std::optional<bool> newer = writtenByNewerServer(engineText);
        if (newer == false)
            // Firebird 3 opens only its own files; an older server's database comes as its backup.
            return {head + QStringLiteral("Bazę zapisała starsza wersja serwera bazy danych. Wskaż jej kopię zapasową "
                                          "(.GBK), zrobioną w starszej wersji programu."),
                    engineText};
        return {head + QStringLiteral("Bazę zapisała %1 wersja serwera bazy danych niż ta, z której korzysta ten "
                                      "program, więc ten program nie może jej odczytać.")
                           .arg(newer.value_or(false) ? QStringLiteral("nowsza") : QStringLiteral("inna")),
                engineText};
    }
    // The checks run in a set order: structure, a file held by another program, a readable regular
    // file without read rights, signs of a non-database, then the generic message.
    if (DbError::isOpenedByAnotherProgram(engineText))
        return {head + QStringLiteral("Inny program ma ten plik otwarty. Zamknij tamten program i wybierz polecenie "
                                      "ponownie."),
                engineText};
    // Applies only to an existing regular file without read rights; a missing file falls through
    // to the later checks.
    if (QFileInfo(file).isFile() && !QFileInfo(file).isReadable())
        return {head + QStringLiteral("Brak uprawnień do odczytu tego pliku."), engineText};
    if (containsAny(engineText, {"not a valid database", "size is less than expected", "\"read\" operation",
                                 "wrong page type", "database file appears corrupt"}))
        return {head + QStringLiteral("Ten plik nie jest bazą danych programu Zoda albo jest uszkodzony. Wskaż plik "
                                      "bazy danych (.GDB) lub kopię zapasową (.GBK)."),
                engineText};
    return {head + QStringLiteral("Szczegóły podaje serwer bazy danych."), engineText};
}

// A backup that gbak did not restore.
Problem unrestoredBackup(const QString &file, const GbakResult &restored, bool databaseMade)
{
    const QString head = QStringLiteral("Nie można odtworzyć kopii „%1”.\n").arg(file);
    const QString output = restored.output.trimmed();
    // A gbak that never started has no output, so its start error alone is shown with empty
    // details; the stopped and crashed cases come before any reading of the output.
    if (!restored.started)
        return {head + restored.startError, QString()};
    if (restored.stopped)
        return {head + QStringLiteral("Przerwano pracę programu gbak."), output};
    if (restored.crashed)
        return {head + QStringLiteral("Program gbak zakończył się nieprawidłowo."), output};
    // gbak can report success without leaving the file; databaseMade is the caller's own check
    // that the file exists.
    if (restored.succeeded() && !databaseMade)
        return {head + QStringLiteral("Program gbak nie utworzył bazy danych."), output};
    if (containsAny(output, {"backup description record", "unexpected end of file", "not a valid backup",
                             "invalid backup", "unsupported backup", "don't recognize record"}))
        return {head + QStringLiteral("Ten plik nie jest kopią zapasową bazy programu Zoda albo kopia jest niepełna "
                                      "lub uszkodzona. Wskaż plik kopii (.GBK) lub plik bazy danych (.GDB)."),
                output};
    // With no output at all, the exit code becomes the details, so the box never shows empty
    // details here.
    return {head + QStringLiteral("Program gbak zgłosił błąd; jego komunikat podają szczegóły."),
            output.isEmpty() ? QStringLiteral("Program gbak zakończył pracę z kodem %1.").arg(restored.exitCode) : output};
}

} // namespace

// Keeps references to the database and the reader, so both must outlive the dialog; every widget
// is parented to the dialog.
ImportDialog::ImportDialog(Database &database, OlderDatabaseReader &reader, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
    , m_reader(reader)
{
    setObjectName(QStringLiteral("Import"));
    setWindowTitle(QStringLiteral("Import danych z poprzednich wersji Zoda"));
    resize(468, 381);

    m_instituteNormsButton = commandButton("ButNormyIZZ", QStringLiteral("Normy IŻŻ"), this);
    m_ownNormsButton = commandButton("ButNormyW", QStringLiteral("Normy własne"), this);
    m_ownProductsButton = commandButton("ButProdW", QStringLiteral("Produkty własne"), this);
    m_ownDishesButton = commandButton("ButPotrawyW", QStringLiteral("Potrawy własne"), this);
    m_instituteProductsButton = commandButton("ButProdIZZ", QStringLiteral("Produkty IŻŻ"), this);
    m_otherDataButton = commandButton("ButPozostale", QStringLiteral("Pozostałe"), this);
    m_closeButton = new QPushButton(Icons::icon(Icons::Picture::Close), QStringLiteral("Zamknij"), this);
    m_closeButton->setObjectName(QStringLiteral("AnulujBut"));
    m_closeButton->setAutoDefault(false);

    m_zoda3Box = new QCheckBox(QStringLiteral("z Zoda 3"), this);
    m_zoda3Box->setObjectName(QStringLiteral("ChW3"));
    m_zoda4Box = new QCheckBox(QStringLiteral("z Zoda 4"), this);
    m_zoda4Box->setObjectName(QStringLiteral("ChW4"));
    m_zoda5Box = new QCheckBox(QStringLiteral("z Zoda 5"), this);
    m_zoda5Box->setObjectName(QStringLiteral("ChW5"));
    // One version at a time; with none ticked a command asks for one.
    m_versions = new QButtonGroup(this);
    // In an exclusive group, ticking one box unticks the others, and clicking the ticked box does
    // not untick it. Once one is chosen, some version stays ticked; ids 3 to 5 are what
    // chosenAlias turns into the alias.
    m_versions->setExclusive(true);
    m_versions->addButton(m_zoda3Box, 3);
    m_versions->addButton(m_zoda4Box, 4);
    m_versions->addButton(m_zoda5Box, 5);

    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("PostepLabel"));
    m_progressLabel->setWordWrap(true);
    // Reserves two lines of text height for wrapped progress messages.
    m_progressLabel->setMinimumHeight(m_progressLabel->fontMetrics().height() * 2);

    auto *commands = new QVBoxLayout;
    for (QPushButton *button : {m_instituteNormsButton, m_ownNormsButton, m_ownProductsButton, m_ownDishesButton, m_instituteProductsButton, m_otherDataButton}) {
        // With autoDefault off, Enter does not press a focused command button.
        button->setAutoDefault(false);
        commands->addWidget(button);
    }
    commands->addSpacing(12);
    commands->addWidget(m_closeButton);
    commands->addStretch();

    auto *versions = new QVBoxLayout;
    versions->addWidget(m_zoda3Box);
    versions->addWidget(m_zoda4Box);
    versions->addWidget(m_zoda5Box);
    versions->addStretch();

    auto *columns = new QHBoxLayout;
    columns->addLayout(commands);
    columns->addSpacing(24);
    columns->addLayout(versions);
    columns->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(m_progressLabel);

    connect(m_instituteNormsButton, &QPushButton::clicked, this, &ImportDialog::onInstituteNormsClicked);
    connect(m_ownNormsButton, &QPushButton::clicked, this, &ImportDialog::onOwnNormsClicked);
    connect(m_ownProductsButton, &QPushButton::clicked, this, &ImportDialog::onOwnProductsClicked);
    connect(m_ownDishesButton, &QPushButton::clicked, this, &ImportDialog::onDishesClicked);
    connect(m_instituteProductsButton, &QPushButton::clicked, this, &ImportDialog::onInstituteProductsClicked);
    connect(m_otherDataButton, &QPushButton::clicked, this, &ImportDialog::onOtherDataClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ImportDialog::onCancelClicked);
}

QString ImportDialog::chosenAlias() const
{
    // checkedId is -1 with nothing ticked, which gives an empty alias; ids 3 to 5 give "Zoda3" to
    // "Zoda5".
    const int version = m_versions->checkedId();
    return version > 0 ? QStringLiteral("Zoda%1").arg(version) : QString();
}

void ImportDialog::showProgress(const QString &text)
{
    m_progressLabel->setText(text);
    // repaint draws the label at once, before the next blocking step, instead of waiting for the
    // event loop as update would.
    m_progressLabel->repaint();
}

std::optional<ImportDialog::Source> ImportDialog::source(const QString &alias, QTemporaryDir &scratch)
{
    // The alias's own database is used only when the reader names one and it opens; then database
    // and shown are the same name and chosenFile is false.
    const QString named = m_reader.databaseNameOf(alias);
    if (!named.isEmpty() && OlderDatabaseReader::openError(named).isEmpty())
        return Source{named, named, false};

    // Asked at every command: a file chosen once is only where the next choice starts.
    const QString file = FileChooser::chooseFile(
        QStringLiteral("Baza %1 jest niedostępna – wskaż plik bazy danych lub kopii (.GBK)").arg(versionOf(alias)),
        QFileInfo::exists(m_lastChosenFile) ? m_lastChosenFile : QDir::homePath(),
        QStringLiteral("Bazy danych i kopie Zoda (*.GDB *.gdb *.FDB *.fdb *.GBK *.gbk);;Wszystkie pliki (*)"), this);
    // An empty name means the chooser was cancelled: nothing is shown, and the caller clears the
    // progress label.
    if (file.isEmpty())
        return std::nullopt;
    // Remembered even when the file fails below, so the next chooser starts there; a file that no
    // longer exists sends it back to the home directory.
    m_lastChosenFile = file;
    QString database = file;
    // Only the .gbk ending, in any case, marks a backup; any other file is opened as a database.
    if (file.endsWith(QLatin1String(".gbk"), Qt::CaseInsensitive)) {
        const QString label = QStringLiteral("Odtwarzanie kopii %1…").arg(QFileInfo(file).fileName());
        showProgress(label);
        // Scratch validity matters only for a backup, since a database file is read where it lies.
        if (!scratch.isValid()) {
            Msg::error(QStringLiteral("Błąd"), QStringLiteral("Nie można utworzyć pliku tymczasowego."), this);
            return std::nullopt;
        }
        // The restored copy lives in the caller's QTemporaryDir, which removes it when runCommand
        // returns, so Source::database is valid only until then.
        database = scratch.filePath(QStringLiteral("ZRODLO.FDB"));
        // A local scratch file: the embedded engine needs no credentials of the program's own.
        GbakProgressDialog progress(this);
        const GbakResult restored = GbakRunner::run({QStringLiteral("-c"), file, database}, label, &progress);
        // Existence of the file is checked apart from gbak's own result, and both must hold.
        const bool made = QFileInfo(database).isFile();
        if (!restored.succeeded() || !made) {
            const Problem problem = unrestoredBackup(file, restored, made);
            Msg::errorWithDetails(QStringLiteral("Błąd"), problem.text, problem.details, this);
            return std::nullopt;
        }
    }
    // Both a chosen database and a restored backup are opened once as a check; the error names the
    // chosen file, never the scratch path.
    const QString failure = OlderDatabaseReader::openError(database);
    if (!failure.isEmpty()) {
        const Problem problem = unopenedDatabase(file, failure);
        Msg::errorWithDetails(QStringLiteral("Błąd"), problem.text, problem.details, this);
        return std::nullopt;
    }
    // shown keeps the chosen file even when database is the scratch copy, so the question names
    // what the user picked.
    return Source{database, file, true};
}

void ImportDialog::runCommand(ImportTables::Command command)
{
    // With no version ticked the command stops before setting the reader's alias or asking for any
    // file.
    const QString alias = chosenAlias();
    if (alias.isEmpty()) {
        Msg::warning(kTitle,
                     QStringLiteral("Zaznacz wersję programu, z której pochodzą dane: „z Zoda 3”, „z Zoda 4” "
                                    "albo „z Zoda 5”."),
                     this);
        return;
    }
    // Set before the source is looked for, so the reader keeps this alias even when the command
    // stops later.
    m_reader.setAlias(alias);
    // Copies and names come from the same tablesOf list, so tables are read in the copies' order.
    const QList<ImportTables::TableCopy> copies = ImportTables::tablesOf(command);
    const QStringList tables = ImportTables::tableNamesOf(command);
    // Stored analyses name their norms by number: after the import they read the new norm
    // of the same number, whatever group it is.
    const bool norms = command == ImportTables::Command::NormsInstitute || command == ImportTables::Command::NormsOwn;
    // Stored documents name products and dishes by name: the rows naming what the imported
    // catalogue lacks are lost to every figure.
    const std::optional<ProductBase> replacedBase =
        command == ImportTables::Command::ProductsOwn         ? std::optional(ProductBase::Own)
        : command == ImportTables::Command::ProductsInstitute ? std::optional(ProductBase::Institute)
        : command == ImportTables::Command::DishesOwn         ? std::optional(ProductBase::Dishes)
                                                              : std::nullopt;
    // The source first, so that the question names it and what it holds.
    QTemporaryDir scratch;
    // scratch is declared in runCommand so a restored copy lasts through reading and is removed on
    // every return.
    const std::optional<Source> source = this->source(alias, scratch);
    if (!source) {
        // Clears any restore message left on the label.
        showProgress(QString());
        return;
    }
    // Put before the message of each error caught below.
    const QString unchanged = QStringLiteral("Nie zaimportowano danych; tabele pozostały bez zmian.\n\n");
    try {
        showProgress(QStringLiteral("Odczyt tabel %1…").arg(tables.join(QStringLiteral(", "))));
        const QList<OlderTable> older = OlderDatabaseReader::readTables(source->database, tables);
        showProgress(QStringLiteral("Sprawdzanie danych…"));
        // The dishes' ingredients are checked against the catalogues they name their products from.
        const std::optional<ImportTables::ProductNames> catalogues =
            command == ImportTables::Command::DishesOwn ? std::optional(ImportTables::productNamesOf(m_database))
                                                        : std::nullopt;
        // convertTables throws ImportError for a missing table or column, a value that will not
        // convert, a loss out of range, or too few set-up rows. Nothing has been written by then.
        const QList<ImportTables::ConvertedTable> converted = ImportTables::convertTables(copies, older, catalogues);
        // Read before the question so it can name the analyses; empty for every command but the
        // two norm imports.
        const QStringList losingGroups =
            norms ? ImportTables::analysesLosingNormGroups(m_database, converted) : QStringList();
        showProgress(QString());

        // from is the genitive form for the sentence and sourceText the nominative form for the
        // warning; both name the chosen file or the alias's database.
        const QString from = source->chosenFile ? QStringLiteral("pliku „%1”").arg(source->shown)
                                                : QStringLiteral("bazy %1 „%2”").arg(versionOf(alias), source->shown);
        const QString sourceText = source->chosenFile ? QStringLiteral("plik „%1”").arg(source->shown)
                                                      : QStringLiteral("baza %1 „%2”").arg(versionOf(alias), source->shown);
        const Replacement replacement = replacementOf(command, converted, from, sourceText);
        QString question = replacement.sentence + QLatin1Char('\n');
        if (!replacement.emptyWarning.isEmpty())
            question += replacement.emptyWarning + QLatin1Char('\n');
        if (norms) {
            question += QStringLiteral("Zapisane analizy będą korzystać z nowych norm o tych samych numerach, co "
                                       "normy zastąpione.\n");
            if (!losingGroups.isEmpty())
                question += QStringLiteral("Tych grup norm zapisanych analiz nie ma w importowanej bazie, więc analizy "
                                           "nie policzą ich osób:\n%1\n")
                                .arg(ShortList::joined(losingGroups, 10, QStringLiteral("\n")));
        } else if (replacedBase == ProductBase::Own || replacedBase == ProductBase::Institute) {
            question += QStringLiteral("Zapisane jadłospisy, potrawy i receptury, w których występują produkty %1 "
                                       "nieobecne w importowanej bazie, stracą te pozycje.\n")
                            .arg(replacedBase == ProductBase::Own ? QStringLiteral("własne") : QStringLiteral("IŻŻ"));
        } else if (replacedBase == ProductBase::Dishes) {
            question += QStringLiteral("Zapisane jadłospisy i receptury, w których występują potrawy nieobecne w "
                                       "importowanej bazie, stracą te pozycje.\n");
        }
        question += QStringLiteral("Czy kontynuować?");
        // A catalogue emptied by mistake is warned of, and Enter keeps it.
        if (Msg::show({replacement.emptyWarning.isEmpty() ? Msg::Icon::Question : Msg::Icon::Warning, kTitle,
                       question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
                      this)
            != QMessageBox::Yes)
            return;

        // Read in the import's transaction, so that they name what the committed rows lack in
        // every document stored when it began.
        QStringList losing;
        // counts is empty when the save was refused. losing is filled only for the three catalogue
        // commands; for norms and settings it stays empty, so addLines adds nothing.
        const auto counts = ImportTables::replaceTables(
            m_database, converted, [this](const QString &text) { showProgress(text); },
            [this, &losing, replacedBase] {
                if (replacedBase)
                    losing = UnnamedRows::savedDocumentsLacking(m_database, *replacedBase);
            });
        showProgress(QString());
        // The loop below reads *counts, so it relies on this returning false whenever counts is
        // empty.
        if (!Msg::reportCommit(counts.has_value(), m_database, this))
            return; // the failed commit was reported
        QStringList lines;
        // One line per table in write order, such as "RYNKW: 120".
        for (const auto &[table, rows] : *counts)
            lines << QStringLiteral("%1: %2").arg(table).arg(rows);
        QString report = QStringLiteral("Zaimportowano wiersze z bazy %1:\n%2").arg(versionOf(alias), lines.join(QLatin1Char('\n')));
        // Each list of the report under its heading; a box that still fits the screen shows the
        // first lines of each, then how many there are.
        const auto addLines = [&report](QStringList listed, const QString &heading, int shown, const char *totalText) {
            if (listed.isEmpty())
                return;
            const qsizetype total = listed.size();
            if (total > shown) {
                listed = listed.mid(0, shown);
                listed << QStringLiteral("…\n") + QString::fromUtf8(totalText).arg(total);
            }
            report += QStringLiteral("\n\n") + heading + QLatin1Char('\n') + listed.join(QLatin1Char('\n'));
        };
        // The member pointer picks which list of each converted table to gather; the lists are
        // joined in table order under one heading.
        const auto addList = [&addLines, &converted](QStringList ImportTables::ConvertedTable::*list,
                                                    const QString &heading, int shown, const char *totalText) {
            QStringList listed;
            for (const ImportTables::ConvertedTable &table : converted)
                listed << table.*list;
            addLines(listed, heading, shown, totalText);
        };
        addList(&ImportTables::ConvertedTable::skipped, QStringLiteral("Pominięto wiersze, których nie można zapisać:"), 20,
                "Razem pominiętych wierszy: %1.");
        // Fewer lines than of the rows left out, so the lists fit the screen together.
        addList(&ImportTables::ConvertedTable::emptied,
                QStringLiteral("Normy zaimportowano, ale te ich wartości pozostawiono puste:"), 10,
                "Razem pustych wartości: %1.");
        // withoutProduct is filled only by the dishes command, which passes the current
        // catalogues.
        addList(&ImportTables::ConvertedTable::withoutProduct,
                QStringLiteral("Zaimportowano składniki potraw, których produktów nie ma w katalogu; analizy pokażą je "
                               "jako brakujące:"),
                10, "Razem takich składników: %1.");
        // The heading depends on replacedBase, but with no replacedBase losing is empty and the
        // heading never appears.
        addLines(losing,
                 replacedBase == ProductBase::Dishes
                     ? QStringLiteral("Zapisane dokumenty straciły pozycje potraw, których nie ma w zaimportowanej "
                                      "bazie; wyniki ich nie liczą:")
                     : QStringLiteral("Zapisane dokumenty straciły pozycje produktów %1, których nie ma w "
                                      "zaimportowanej bazie; wyniki ich nie liczą:")
                           .arg(replacedBase == ProductBase::Own ? QStringLiteral("własnych") : QStringLiteral("IŻŻ")),
                 10, "Razem takich dokumentów: %1.");
        // The report appears only after the commit was reported as done.
        Msg::information(kTitle, report, this);
    } catch (const ImportTables::ImportError &e) {
        // Conversion faults carry only a message, shown without details.
        showProgress(QString());
        Msg::error(QStringLiteral("Błąd"), unchanged + e.message(), this);
    } catch (const DbError &e) {
        // Database errors show the user's message, with the driver's text as details.
        showProgress(QString());
        Msg::errorWithDetails(QStringLiteral("Błąd"), unchanged + e.userMessage(), e.driverText(), this);
    }
}
