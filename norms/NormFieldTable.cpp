/*
 * Maps every norm column to the editor control that shows it: four head fields with their label
 * and edit names, one entry per component holding its tab and the numbers of its three level
 * edits, the eleven tabs, and the bands that lay component rows out in Z, B and A boxes. Lookups
 * by component number index the component list at number − 1, so that list must stay in
 * ComponentModel number order. Numbers become object names only through editName and boxName. Each
 * table is a function-local static built on first call and returned by reference, so callers may
 * keep the references.
 */
#include "norms/NormFieldTable.h"

#include "db/ComponentModel.h"

#include <stdexcept>

namespace NormFieldTable {

// Picks the level's edit number through levelIndex (Z, B, A are indexes 0, 1, 2) and formats it;
// for component 1 at level B, edits[1] is 13, giving "Edit13".
QString ComponentField::editName(NormLevel level) const
{
    // The namespace qualification is needed: inside this member an unqualified editName would name
    // the member itself, not the free function that takes an edit number.
    return NormFieldTable::editName(edits[levelIndex(level)]);
}

// The order must stay RODZAJ, WIEK, WAGA, AKT: bindValues pairs heads[i] with the group's rodzaj,
// wiek, waga and akt by position, and writtenColumns puts the head columns first in this order,
// which load relies on when it reads indexes 0 to 3.
const std::array<HeadField, 4> &headFields()
{
    static const std::array<HeadField, 4> fields{{
        {QStringLiteral("RODZAJ"), QStringLiteral("Grupa"), QStringLiteral("Label1"), QStringLiteral("Edit1")},
        {QStringLiteral("WIEK"), QStringLiteral("Wiek"), QStringLiteral("Label2"), QStringLiteral("Edit2")},
        {QStringLiteral("WAGA"), QStringLiteral("Waga"), QStringLiteral("Label3"), QStringLiteral("EdWaga")},
        {QStringLiteral("AKT"), QStringLiteral("Aktywność"), QStringLiteral("Label4"), QStringLiteral("EdAkt")},
    }};
    return fields;
}

// Entry i must carry component number i + 1, because field() indexes by number − 1; the entries
// run from 1 to 124 without gaps. The later edit triples do not continue the earlier numbering
// (component 114 uses 360, 362, 364), so an edit number can only be looked up here, never
// computed. An empty label marks a user-named row.
const QList<ComponentField> &componentFields()
{
    // ComponentNumber, tab, row label, edits of Zalecane / Średnie / Wystarczające.
    // Edit189..Edit206 belong to no row.
    static const QList<ComponentField> fields{
        {1, 1, QStringLiteral("Odpadki"), {3, 13, 247}},
        {2, 1, QStringLiteral("Energia (kJ)"), {4, 14, 248}},
        {3, 1, QStringLiteral("Energia (kcal)"), {5, 15, 249}},
        {4, 1, QStringLiteral("Woda"), {6, 16, 250}},
        {5, 1, QStringLiteral("Białko ogółem"), {7, 17, 251}},
        {6, 1, QStringLiteral("Białko zwierzęce"), {8, 18, 252}},
        {7, 1, QStringLiteral("Białko roślinne"), {9, 19, 253}},
        {8, 1, QStringLiteral("Tłuszcz"), {10, 20, 254}},
        {9, 1, QStringLiteral("Węglowodany ogółem"), {11, 21, 255}},
        {10, 1, QStringLiteral("Popiół"), {12, 22, 256}},
        {11, 2, QStringLiteral("Sód"), {23, 32, 257}},
        {12, 2, QStringLiteral("Potas"), {24, 33, 258}},
        {13, 2, QStringLiteral("Wapń"), {25, 34, 259}},
        {14, 2, QStringLiteral("Fosfor"), {26, 35, 260}},
        {15, 2, QStringLiteral("Magnez"), {27, 36, 261}},
        {16, 2, QStringLiteral("Żelazo"), {28, 37, 262}},
        {17, 2, QStringLiteral("Cynk"), {29, 38, 263}},
        {18, 2, QStringLiteral("Miedź"), {30, 39, 264}},
        {19, 2, QStringLiteral("Mangan"), {31, 40, 265}},
        {20, 3, QStringLiteral("Witamina A (ekwiw. retinolu)"), {41, 53, 266}},
        {21, 3, QStringLiteral("Retinol"), {42, 54, 267}},
        {22, 3, QStringLiteral("Beta-karoten"), {43, 55, 268}},
        {23, 3, QStringLiteral("Witamina D"), {44, 56, 269}},
        {24, 3, QStringLiteral("Witamina E (ekwiw. alfa-tokoferolu)"), {45, 57, 270}},
        {25, 3, QStringLiteral("Tiamina"), {46, 58, 271}},
        {26, 3, QStringLiteral("Ryboflawina"), {47, 59, 272}},
        {27, 3, QStringLiteral("Niacyna"), {48, 60, 273}},
        {28, 3, QStringLiteral("Witamina B"), {49, 61, 274}},
        {29, 3, QStringLiteral("Foliany"), {50, 62, 275}},
        {30, 3, QStringLiteral("Witamina B12"), {51, 63, 276}},
        {31, 3, QStringLiteral("Witamina C"), {52, 64, 277}},
        {32, 4, QStringLiteral("4:0"), {65, 77, 278}},
        {33, 4, QStringLiteral("6:0"), {66, 78, 279}},
        {34, 4, QStringLiteral("8:0"), {67, 79, 280}},
        {35, 4, QStringLiteral("10:0"), {68, 80, 281}},
        {36, 4, QStringLiteral("12:0"), {69, 81, 282}},
        {37, 4, QStringLiteral("14:0"), {70, 82, 283}},
        {38, 4, QStringLiteral("15:0"), {71, 83, 284}},
        {39, 4, QStringLiteral("16:0"), {72, 84, 285}},
        {40, 4, QStringLiteral("17:0"), {73, 85, 286}},
        {41, 4, QStringLiteral("18:0"), {74, 86, 287}},
        {42, 4, QStringLiteral("20:0"), {75, 87, 288}},
        {43, 4, QStringLiteral("ogółem\nnasycone"), {76, 88, 289}},
        {44, 4, QStringLiteral("14:1"), {89, 97, 290}},
        {45, 4, QStringLiteral("15:1"), {90, 98, 291}},
        {46, 4, QStringLiteral("16:1"), {91, 99, 292}},
        {47, 4, QStringLiteral("17:1"), {92, 100, 293}},
        {48, 4, QStringLiteral("18:1"), {93, 101, 294}},
        {49, 4, QStringLiteral("20:1"), {94, 102, 295}},
        {50, 4, QStringLiteral("22:1"), {95, 103, 296}},
        {51, 4, QStringLiteral("ogółem\njednonienasycone"), {96, 104, 297}},
        {52, 5, QStringLiteral("18:2"), {105, 115, 298}},
        {53, 5, QStringLiteral("18:3"), {106, 116, 299}},
        {54, 5, QStringLiteral("18:4"), {107, 117, 300}},
        {55, 5, QStringLiteral("20:3"), {108, 118, 301}},
        {56, 5, QStringLiteral("20:4"), {109, 119, 302}},
        {57, 5, QStringLiteral("20:5"), {110, 120, 303}},
        {58, 5, QStringLiteral("22:5"), {111, 121, 304}},
        {59, 5, QStringLiteral("22:6"), {112, 122, 305}},
        {60, 5, QStringLiteral("ogółem\nwielonienasycone"), {113, 123, 306}},
        {61, 5, QStringLiteral("Cholesterol"), {114, 124, 307}},
        {62, 6, QStringLiteral("Izoleucyna"), {125, 135, 308}},
        {63, 6, QStringLiteral("Leucyna"), {126, 136, 309}},
        {64, 6, QStringLiteral("Lizyna"), {127, 137, 310}},
        {65, 6, QStringLiteral("Metionina"), {128, 138, 311}},
        {66, 6, QStringLiteral("Cystyna"), {129, 139, 312}},
        {67, 6, QStringLiteral("Fenyloalanina"), {130, 140, 313}},
        {68, 6, QStringLiteral("Tyrozyna"), {131, 141, 314}},
        {69, 6, QStringLiteral("Treonina"), {132, 142, 315}},
        {70, 6, QStringLiteral("Tryptofan"), {133, 143, 316}},
        {71, 6, QStringLiteral("Walina"), {134, 144, 317}},
        {72, 6, QStringLiteral("Arginina"), {145, 153, 318}},
        {73, 6, QStringLiteral("Histydyna"), {146, 154, 319}},
        {74, 6, QStringLiteral("Alanina"), {147, 155, 320}},
        {75, 6, QStringLiteral("Kwas asparaginowy"), {148, 156, 321}},
        {76, 6, QStringLiteral("Kwas glutaminowy"), {149, 157, 322}},
        {77, 6, QStringLiteral("Glicyna"), {150, 158, 323}},
        {78, 6, QStringLiteral("Prolina"), {151, 159, 324}},
        {79, 6, QStringLiteral("Seryna"), {152, 160, 325}},
        {80, 7, QStringLiteral("Sacharoza"), {161, 165, 326}},
        {81, 7, QStringLiteral("Laktoza"), {162, 166, 327}},
        {82, 7, QStringLiteral("Skrobia"), {163, 167, 328}},
        {83, 7, QStringLiteral("Błonnik pokarmowy"), {164, 168, 329}},
        {84, 8, QStringLiteral("Procent energii z białka"), {169, 172, 330}},
        {85, 8, QStringLiteral("Procent energii z tłuszczu"), {170, 173, 331}},
        {86, 8, QStringLiteral("Procent energii z węglowodanów"), {171, 174, 332}},
        {87, 9, {}, {175, 182, 333}},
        {88, 9, {}, {176, 183, 334}},
        {89, 9, {}, {177, 184, 335}},
        {90, 9, {}, {178, 185, 336}},
        {91, 9, {}, {179, 186, 337}},
        {92, 9, {}, {180, 187, 338}},
        {93, 9, {}, {181, 188, 339}},
        {94, 10, {}, {207, 217, 340}},
        {95, 10, {}, {208, 218, 341}},
        {96, 10, {}, {209, 219, 342}},
        {97, 10, {}, {210, 220, 343}},
        {98, 10, {}, {211, 221, 344}},
        {99, 10, {}, {212, 222, 345}},
        {100, 10, {}, {213, 223, 346}},
        {101, 10, {}, {214, 224, 347}},
        {102, 10, {}, {215, 225, 348}},
        {103, 10, {}, {216, 226, 349}},
        {104, 11, {}, {227, 237, 350}},
        {105, 11, {}, {228, 238, 351}},
        {106, 11, {}, {229, 239, 352}},
        {107, 11, {}, {230, 240, 353}},
        {108, 11, {}, {231, 241, 354}},
        {109, 11, {}, {232, 242, 355}},
        {110, 11, {}, {233, 243, 356}},
        {111, 11, {}, {234, 244, 357}},
        {112, 11, {}, {235, 245, 358}},
        {113, 11, {}, {236, 246, 359}},
        {114, 1, QStringLiteral("Wartość energetyczna wg rozp. 1169/2011 (kJ)"), {360, 362, 364}},
        {115, 1, QStringLiteral("Wartość energetyczna wg rozp. 1169/2011 (kcal)"), {361, 363, 365}},
        {116, 1, QStringLiteral("Białko ogółem wg rozp. 1169/2011"), {366, 367, 368}},
        {117, 1, QStringLiteral("Węglowodany przyswajalne"), {369, 370, 371}},
        {118, 2, QStringLiteral("Sól"), {372, 374, 376}},
        {119, 2, QStringLiteral("Jod"), {373, 375, 377}},
        {120, 5, QStringLiteral("n-3"), {378, 380, 382}},
        {121, 5, QStringLiteral("n-6"), {379, 381, 383}},
        {122, 7, QStringLiteral("Glukoza"), {384, 386, 388}},
        {123, 7, QStringLiteral("Fruktoza"), {385, 387, 389}},
        {124, 8, QStringLiteral("Procent energii z błonnika"), {390, 391, 392}},
    };
    return fields;
}

// Rejects numbers outside 1..ComponentModel::kCount with std::out_of_range before indexing;
// field(114), for example, returns the entry at index 113, whose edits are 360, 362 and 364.
const ComponentField &field(int componentNumber)
{
    if (componentNumber < 1 || componentNumber > ComponentModel::kCount)
        throw std::out_of_range("component number out of range");
    return componentFields().at(componentNumber - 1);
}

// Labels are numbered from 1 at ComponentModel::kFirstUserNamed, so that component gives "L1" and
// the next gives "L2"; a component that is not user-named gets a null string.
QString userLabelName(int componentNumber)
{
    if (!ComponentModel::isUserNamed(componentNumber))
        return QString();
    return QStringLiteral("L%1").arg(componentNumber - ComponentModel::kFirstUserNamed + 1);
}

QString userLabelDesignCaption(int componentNumber)
{
    static const QStringList others{QStringLiteral("Indeks glikiemiczny"),
                                    QStringLiteral("Potencjał antyoksydacyjny"),
                                    QStringLiteral("Inne zw. antyoksydacyjne"), QStringLiteral("Fitoestrogeny"),
                                    QStringLiteral("Inne 1"), QStringLiteral("Inne 2"), QStringLiteral("Inne 3")};
    const int k = componentNumber - ComponentModel::kFirstUserNamed;
    // The bound 27 matches the L1..L27 label range.
    if (k < 0 || k >= 27)
        return QString();
    // Offsets 0 to 6 get the fixed captions above. Offsets 7 to 26 fall back to userLabelName, so
    // offset 7 yields "L8"; that fallback is empty for a number isUserNamed rejects.
    return k < others.size() ? others.at(k) : userLabelName(componentNumber);
}

// The position in this list, counted from 1, is the tab number kept in ComponentField::tab and
// Band::tab. Both fatty-acid pages share a caption, and so do both "Dodatkowe" pages, so only
// pageName tells them apart.
const QList<Tab> &tabs()
{
    static const QList<Tab> all{
        {QStringLiteral("TabSheet11"), QStringLiteral("Podstawowe")},
        {QStringLiteral("TabSheet12"), QStringLiteral("Mineralne")},
        {QStringLiteral("TabSheet13"), QStringLiteral("Witaminy")},
        {QStringLiteral("TabSheet14"), QStringLiteral("Kwasy tłuszczowe")},
        {QStringLiteral("TabSheet15"), QStringLiteral("Kwasy tłuszczowe")},
        {QStringLiteral("TabSheet16"), QStringLiteral("Aminokwasy")},
        {QStringLiteral("TabSheet17"), QStringLiteral("Węglowodany")},
        {QStringLiteral("TabSheet2"), QStringLiteral("Procentowy udział")},
        {QStringLiteral("TabSheet4"), QStringLiteral("Inne")},
        {QStringLiteral("TabSheet5"), QStringLiteral("Dodatkowe")},
        {QStringLiteral("TabSheet6"), QStringLiteral("Dodatkowe")},
    };
    return all;
}

namespace {
// Inclusive at both ends: span(11, 19) gives nine numbers, and a first greater than last gives an
// empty list.
QList<int> span(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers << n;
    return numbers;
}
} // namespace

// Each component number from 1 to 124 appears in exactly one band. Rows are listed top to bottom
// rather than by number, so later components sit among earlier ones: the first tab-1 band reads 1,
// 2, 3, 114, 115, 4, and so on. Tabs 1, 4 and 6 have two bands each, left before right. The third
// box of each triple is the A box that adequateBoxes collects.
const QList<Band> &bands()
{
    static const QList<Band> all{
        {1, {1, 2, 27}, {1, 2, 3, 114, 115, 4, 5, 116, 6, 7, 8}},
        {1, {40, 41, 42}, {9, 117, 10}},
        {2, {3, 4, 28}, span(11, 19) + QList<int>{118, 119}},
        {3, {5, 6, 29}, span(20, 31)},
        {4, {9, 10, 30}, span(32, 43)},
        {4, {11, 12, 31}, span(44, 51)},
        {5, {13, 14, 32}, span(52, 59) + QList<int>{120, 121, 60, 61}},
        {6, {7, 8, 33}, span(62, 71)},
        {6, {15, 16, 34}, span(72, 79)},
        {7, {17, 18, 35}, QList<int>{122, 123} + span(80, 83)},
        {8, {19, 20, 36}, QList<int>{84, 85, 86, 124}},
        {9, {21, 22, 37}, span(87, 93)},
        {10, {23, 24, 38}, span(94, 103)},
        {11, {25, 26, 39}, span(104, 113)},
    };
    return all;
}

// Formats any number without checking that such an edit exists; editName(247) gives "Edit247".
QString editName(int number)
{
    return QStringLiteral("Edit%1").arg(number);
}

// Same pattern for group boxes: boxName(27) gives "GroupBox27".
QString boxName(int number)
{
    return QStringLiteral("GroupBox%1").arg(number);
}

// Takes the A box of each band in bands() order, so the result follows band order rather than box
// number: the first two bands give 27 and 42, and 28 to 39 follow.
QList<int> adequateBoxes()
{
    QList<int> numbers;
    for (const Band &band : bands())
        numbers << band.boxes[levelIndex(NormLevel::A)];
    return numbers;
}

} // namespace NormFieldTable
