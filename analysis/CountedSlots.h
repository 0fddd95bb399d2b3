#pragma once
// Which norm-group slots of an analysis with norms the analysis counts: a slot counts when
// its group's IDENT stands in the level-Z norm table of its base ("I" or "W"), the table the
// analysis reads its norm from; a slot of the prophylactic meal when PROFIL holds the row
// after its norm id. A group that a norm import left out of that table counts nobody. The
// engines put the rule into their SQL (sqlCondition) and the analysis window asks it of the
// slots it holds (read, then counts), as a norm import asks it of the tables it brings, so the
// window, the picker, the analyses and the printouts count the same people.

#include <QHash>
#include <QSet>
#include <QString>

class Database;

class CountedSlots {
public:
    // Nothing counts.
    CountedSlots() = default;
    // The IDENTs the level-Z tables of each base hold (PROFIL's for the prophylactic meal).
    CountedSlots(int kind, QSet<int> instituteIdents, QSet<int> ownIdents);
    // As the norm tables of the kind (AnalysisKinds 1..3) stand now. One statement. Throws DbError.
    static CountedSlots read(Database &db, int kind);
    // As they will stand once the tables named in replacing hold just the IDENTs given there
    // (a norm import's tables before it writes them); the others as they stand now. Throws
    // DbError.
    static CountedSlots read(Database &db, int kind, const QHash<QString, QSet<int>> &replacing);

    // The condition that a row of ANNORM aliased "a" counts, for an analysis of the kind.
    static QString sqlCondition(int kind);
    // Whether a slot of the norm id and base the window holds counts.
    bool counts(int normId, const QString &base) const;

private:
    bool m_prophylactic = false;
    int m_identOffset = 0; // from a slot's norm id to the IDENT of its norm
    QSet<int> m_instituteIdents;
    QSet<int> m_ownIdents;
};
