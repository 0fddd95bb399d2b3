#pragma once
// The four norm sets (own and institute norms, for healthy and for sick people) and
// their Z, B and A level tables. A norm table mode 1..4, chosen by the main window's norm
// commands, picks one.

#include <QString>
#include <array>

// The norm table modes, in the order of the main window's norm commands.
namespace NormTableModes {
constexpr int kOwnHealthy = 1;
constexpr int kOwnSick = 2;
constexpr int kInstituteHealthy = 3;
constexpr int kInstituteSick = 4;
} // namespace NormTableModes

enum class NormLevel { Z = 0, B = 1, A = 2 };

constexpr std::array<NormLevel, 3> kNormLevels{NormLevel::Z, NormLevel::B, NormLevel::A};

inline int levelIndex(NormLevel level)
{
    return static_cast<int>(level);
}

struct NormSet {
    int mode = 0;                     // the norm table mode 1..4
    QString catalogueCaption;         // caption of the catalogue window
    QString addCaption;               // editor caption when adding
    QString editCaption;              // editor caption when changing
    std::array<QString, 3> tables;    // level tables, indexed by NormLevel
    bool showsAdequateLevel = false;  // the "Wystarczające" boxes are shown

    QString table(NormLevel level) const { return tables[levelIndex(level)]; }
};

namespace NormSets {

// The set of a norm table mode; nullptr for a mode outside 1..4.
const NormSet *forMode(int mode);

// Caption of a level's value boxes in the editor.
QString levelCaption(NormLevel level);

} // namespace NormSets
