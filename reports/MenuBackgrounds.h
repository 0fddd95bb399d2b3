#pragma once
// The background pictures of the menu printouts ("Tło graficzne": "wzór nr 1".."wzór nr 4").
// They are drawn at build time by tools/backgrounds.cpp into the program's folder.

#include <QString>

namespace Reports {

constexpr int kMenuBackgroundCount = 4;

// The pictures draw their frames and borders within this distance of the sheet's edges;
// a printout over one keeps its text and rules inside.
constexpr double kMenuBackgroundBorderMm = 17;

// The file name of pattern 1..4.
inline QString menuBackgroundFileName(int pattern)
{
    return QStringLiteral("jadlospis-tlo-%1.png").arg(pattern);
}

} // namespace Reports
