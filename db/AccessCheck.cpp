/*
 * Decides whether the signed-in user may work with the database, and builds the texts and GRANT
 * statements around that. check first reads the user, role and owner, and stops with an empty
 * result for the owner, SYSDBA or RDB$ADMIN. Otherwise it lists the program's objects the database
 * actually holds (neededObjects), reads the whole-object grants that reach the user, and collects
 * what each object lacks into MissingRights groups. message and details turn those groups into
 * Polish text, the first with at most kNamesShown names per group and the second with all of them.
 * grantStatements gives, for the same objects, the statements that grant everything the program
 * needs.
 */
#include "db/AccessCheck.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "db/ShortList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace AccessCheck {

namespace {

// How many names of a kind the message shows; the details list them all.
constexpr int kNamesShown = 5;

// Firebird's object types and privilege letters in RDB$USER_PRIVILEGES.
constexpr int kTableObject = 0;
constexpr int kProcedureObject = 5;
constexpr int kGeneratorObject = 14;

// A privilege as its letter in RDB$USER_PRIVILEGES and as its name in messages and GRANT
// statements.
struct Right {
    QChar letter;
    const char *name;
};
// Order matters: missing table rights are listed in this order, so two tables lacking the same
// rights produce equal lists and share one group in check.
const Right kTableRights[] = {{u'S', "SELECT"}, {u'I', "INSERT"}, {u'U', "UPDATE"}, {u'D', "DELETE"}};
const Right kGeneratorRight{u'G', "USAGE"};
const Right kProcedureRight{u'X', "EXECUTE"};

// The generators and procedures the schema makes (its tables come by name).
QStringList schemaObjects(const QString &kind)
{
    // Anchored at the statement's start and capturing one word, so "CREATE SEQUENCE GEN_X ..."
    // yields GEN_X; a statement that does not begin with CREATE and the kind is not picked up.
    const QRegularExpression created(QStringLiteral("^CREATE %1 (\\w+)").arg(kind));
    QStringList names;
    for (const QString &statement : Schema::definitionStatements()) {
        const QRegularExpressionMatch match = created.match(statement);
        if (match.hasMatch())
            names << match.captured(1).toUpper();
    }
    return names;
}

QSet<QString> readNames(Database &db, const QString &sql)
{
    QSet<QString> names;
    SqlQuery query = db.query();
    // Only the first column is read; the callers TRIM in SQL because Firebird's system tables keep
    // names padded with spaces.
    query.exec(sql);
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// The program's objects of one kind that the database holds, in name order.
QStringList present(const QStringList &wanted, const QSet<QString> &existing)
{
    QStringList names;
    for (const QString &name : wanted)
        if (existing.contains(name.toUpper()))
            names << name.toUpper();
    // Sorted before removeDuplicates so the result is in name order, and a name wanted twice
    // appears once.
    names.sort();
    names.removeDuplicates();
    return names;
}

QString kindWords(MissingRights::Kind kind, qsizetype count)
{
    // Polish needs a different genitive for one object than for several, so the count picks the
    // form: 1 gives "tabeli" and 3 gives "tabel".
    const bool one = count == 1;
    switch (kind) {
    case MissingRights::Kind::Table:
        return one ? QStringLiteral("tabeli") : QStringLiteral("tabel");
    case MissingRights::Kind::Generator:
        return one ? QStringLiteral("generatora") : QStringLiteral("generatorów");
    case MissingRights::Kind::Procedure:
        return one ? QStringLiteral("procedury") : QStringLiteral("procedur");
    }
    return QString();
}

QString describe(const MissingRights &missing, qsizetype shown)
{
    // message passes kNamesShown and details the group's whole size; that is the only difference
    // between the two texts' lines.
    const QString list = ShortList::joined(missing.objects, shown, QStringLiteral(", "));
    return QStringLiteral("– %1 do %2 %3").arg(missing.rights.join(QStringLiteral(", ")),
                                              kindWords(missing.kind, missing.objects.size()), list);
}

} // namespace

QString Result::message() const
{
    QStringList lines;
    for (const MissingRights &group : missing)
        lines << describe(group, kNamesShown);
    // The owner, compared case-insensitively, decides the wording: when SYSDBA owns the database
    // only SYSDBA is offered, otherwise both the owner and SYSDBA.
    const bool ownedByAdministrator = owner.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0;
    const QString notWhom = ownedByAdministrator
                                ? QStringLiteral("nie jest administratorem SYSDBA, do którego należy")
                                : QStringLiteral("nie jest jej właścicielem („%1”) ani administratorem SYSDBA").arg(owner);
    const QString whom = ownedByAdministrator ? QStringLiteral("jako SYSDBA")
                                              : QStringLiteral("jako jej właściciel („%1”) albo SYSDBA").arg(owner);
    // Only the settings file's name is shown, derived from the executable's path.
    const QString ini = QFileInfo(Database::iniFilePath(QCoreApplication::applicationFilePath())).fileName();
    return QStringLiteral("Użytkownik „%1” nie może pracować z tą bazą danych: %2, a brakuje mu uprawnień, "
                          "których program potrzebuje:\n%3\n\n"
                          "Program musi łączyć się z bazą danych %4: wpisz tego użytkownika i jego hasło w pliku %5 "
                          "(sekcja [SERWER], klucze User i Password) albo w zmiennych ISC_USER i ISC_PASSWORD. "
                          "Może też administrator serwera nadać użytkownikowi „%1” brakujące uprawnienia.")
        .arg(user, notWhom, lines.join(QLatin1Char('\n')), whom, ini);
}

QString Result::details() const
{
    QStringList lines;
    for (const MissingRights &group : missing)
        lines << describe(group, group.objects.size());
    return lines.join(QLatin1Char('\n'));
}

NeededObjects neededObjects(Database &db)
{
    NeededObjects needed;
    // The claims table is appended because the program writes it too but it is named apart from
    // the schema's tables; the system flag filter leaves Firebird's own objects out.
    needed.tables = present(Schema::tableNames() << Schema::numberClaimsTableName(),
                            readNames(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")));
    needed.generators = present(schemaObjects(QStringLiteral("SEQUENCE")),
                                readNames(db, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")));
    needed.procedures = present(schemaObjects(QStringLiteral("PROCEDURE")),
                                readNames(db, QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                                             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")));
    return needed;
}

QString quotedUser(const QString &user)
{
    // Firebird keeps a name typed without quotes in capitals, as it signs the user in.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // Example: anna gives "ANNA" in quotes; my user stays as typed because the space makes it not
    // plain; a"b becomes "a""b".
    const QString name = plain.match(user).hasMatch() ? user.toUpper() : user;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList grantStatements(const NeededObjects &objects, const QString &user)
{
    const QString grantee = QStringLiteral("USER ") + quotedUser(user);
    QStringList rights;
    for (const Right &right : kTableRights)
        rights << QLatin1String(right.name);
    // The object names come from the database's own lists of the program's objects.
    QStringList statements;
    for (const QString &table : objects.tables)
        statements << QStringLiteral("GRANT %1 ON TABLE %2 TO %3").arg(rights.join(QStringLiteral(", ")), table, grantee);
    for (const QString &generator : objects.generators)
        statements << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO %2").arg(generator, grantee);
    for (const QString &procedure : objects.procedures)
        statements << QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO %2").arg(procedure, grantee);
    return statements;
}

Result check(Database &db)
{
    Result result;
    {
        SqlQuery who = db.query();
        who.exec(QStringLiteral("SELECT TRIM(CURRENT_USER), TRIM(CURRENT_ROLE), TRIM(RDB$OWNER_NAME) "
                                "FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'RDB$DATABASE'"));
        // Without this row the user and owner are unknown, so the check cannot go on.
        if (!who.next())
            throw DbError(QStringLiteral("Nie można odczytać, kto jest właścicielem bazy danych."));
        result.user = who.value(0).toString();
        const QString role = who.value(1).toString();
        result.owner = who.value(2).toString();
        // Firebird lets these do everything in the database, whatever was granted.
        if (result.user.compare(result.owner, Qt::CaseInsensitive) == 0
            || result.user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0
            || role.compare(QLatin1String("RDB$ADMIN"), Qt::CaseInsensitive) == 0)
            return result;
    }

    // Only objects the database holds are checked, so an object the schema defines but the
    // database lacks never shows as missing a right.
    const NeededObjects needed = neededObjects(db);
    const QStringList &tables = needed.tables;
    const QStringList &generators = needed.generators;
    const QStringList &procedures = needed.procedures;

    // Rights on a whole object (not on some of its columns), granted to the user, to
    // everyone or to the role he signed in with. Object name -> letters.
    QHash<QString, QString> granted;
    {
        SqlQuery grants = db.query();
        // RDB$FIELD_NAME IS NULL keeps column grants out, so UPDATE granted on some columns does
        // not count as UPDATE on the table.
        grants.prepare(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$OBJECT_TYPE, TRIM(RDB$PRIVILEGE) "
                                      "FROM RDB$USER_PRIVILEGES "
                                      "WHERE RDB$FIELD_NAME IS NULL AND RDB$OBJECT_TYPE IN (:TABLE, :PROCEDURE, :GENERATOR) "
                                      "AND ((RDB$USER_TYPE = 8 AND RDB$USER IN (CURRENT_USER, 'PUBLIC')) "
                                      "OR (RDB$USER_TYPE = 13 AND RDB$USER = CURRENT_ROLE))"))
            .bind(QStringLiteral("TABLE"), kTableObject)
            .bind(QStringLiteral("PROCEDURE"), kProcedureObject)
            .bind(QStringLiteral("GENERATOR"), kGeneratorObject)
            .exec();
        // The key joins object type and name, e.g. "0:T", and letters from several rows are
        // appended: SELECT to PUBLIC and INSERT to the user give "SI". Repeated letters do no harm
        // because only contains is asked.
        while (grants.next())
            granted[QString::number(grants.value(1).toInt()) + QLatin1Char(':') + grants.value(0).toString()] +=
                grants.value(2).toString();
    }
    auto lacks = [&granted](int objectType, const QString &name, QChar letter) {
        // An object with no grant row reads as the empty string and so lacks every letter.
        return !granted.value(QString::number(objectType) + QLatin1Char(':') + name).contains(letter);
    };

    // Tables lacking the same rights are told together.
    for (const QString &table : tables) {
        QStringList rights;
        for (const Right &right : kTableRights)
            if (lacks(kTableObject, table, right.letter))
                rights << QLatin1String(right.name);
        if (rights.isEmpty())
            continue;
        // Groups are matched on the exact list of missing rights, and at this point result.missing
        // holds only table groups. Example: T1 and T2 lacking INSERT and DELETE share one group,
        // while T3 lacking only DELETE gets its own.
        auto group = std::find_if(result.missing.begin(), result.missing.end(),
                                  [&rights](const MissingRights &m) { return m.rights == rights; });
        if (group == result.missing.end())
            result.missing << MissingRights{MissingRights::Kind::Table, rights, {table}};
        else
            group->objects << table;
    }
    // Generators and procedures each need one right, so each kind yields at most one group; the
    // references bind to the lists read above.
    const std::tuple<MissingRights::Kind, int, Right, const QStringList &> others[] = {
        {MissingRights::Kind::Generator, kGeneratorObject, kGeneratorRight, generators},
        {MissingRights::Kind::Procedure, kProcedureObject, kProcedureRight, procedures}};
    for (const auto &[kind, objectType, right, names] : others) {
        MissingRights missing{kind, {QLatin1String(right.name)}, {}};
        for (const QString &name : names)
            if (lacks(objectType, name, right.letter))
                missing.objects << name;
        // A kind with nothing missing adds no group, so allowed() stays true when every object has
        // its rights.
        if (!missing.objects.isEmpty())
            result.missing << missing;
    }
    return result;
}

} // namespace AccessCheck
