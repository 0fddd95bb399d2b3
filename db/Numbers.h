#pragma once
// Numbers as the user types and reads them: decimal comma (a point is accepted too),
// two decimals on screen, and the four-decimal fixed point of money-like sums.

#include <QSqlRecord>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace Numbers {

// "12,5", "12.5", " 1 234,5 " -> value; empty, "1,2,3", "abc" -> nothing.
std::optional<double> parseDecimal(const QString &text);
// A decimal number as it may be typed: digits with at most one decimal comma or point.
bool isDecimalText(const QString &text);
// The largest amount the program takes (grams, a portion's weight, a component's value):
// far beyond any kitchen's, far below what the stored sums can hold.
inline constexpr double kMaxAmount = 1000000.0;
// The largest grams of a product row of a menu or a recipe card: a hospital's day of 1 001
// people at 1 000 g each is 1 001 000 g, and ten tonnes leave room for ten times that. ANPROD and
// RECPROD hold them as DOUBLE PRECISION, so no column narrows them; below 2^24 the picker's
// single-precision "na osobę" product keeps every whole gram, and the analyses' figures
// (grams times at most kMaxAmount per 100 g) stay far within the four-decimal fixed point.
inline constexpr double kMaxGrams = 10000000.0;
// The largest percentage of a part of the whole (a loss, a meal's share of the day).
inline constexpr double kMaxPercent = 100.0;
// Whether a value is a number from 0 to highest (NaN and infinities are not).
bool inRange(double value, double highest);
// A typed number from 0 to highest; nothing for anything else.
std::optional<double> parseInRange(const QString &text, double highest);
// The Polish refusal of a typed number beyond 0 .. highest.
QString outOfRange(const QString &typed, double highest);
// A typed amount from 0 to kMaxAmount; nothing for anything else.
std::optional<double> parseAmount(const QString &text);
// The Polish refusal of a typed number beyond that range.
QString amountOutOfRange(const QString &typed);
// The grams of a product row from 0 to kMaxGrams; nothing for anything else.
std::optional<double> parseGrams(const QString &text);
// The Polish refusal of grams beyond that range, as the picker, the grams cell and "Zapisz" say it.
QString gramsOutOfRange(const QString &typed);
// A whole number with its thousands grouped by a space: 1000000 -> "1 000 000", 1000 -> "1 000".
QString formatGrouped(double value);
// A norm value as the norm tables hold it: empty (no norm), one number, or a range of two
// numbers joined by a hyphen ("10-15"). A number is digits with at most one decimal comma or
// point; blanks may stand around the value and around the hyphen. Signs, exponents, NaN,
// infinities, hexadecimal and any other text are no norm value. The editor, the import and the
// analyses all read a norm value through parseNormValue, so each reads it to the same numbers.
struct NormValue {
    int count = 0; // 0 empty, 1 one number, 2 a range
    double low = 0.0;
    double high = 0.0;

    // What the analyses count: 0 when empty, the number, or the midpoint of the range.
    double value() const { return count == 0 ? 0.0 : (low + high) * 0.5; }
    // Whether every number lies from 0 to kMaxAmount.
    bool inRange() const;
};
// "", " 5 ", "1,5", "10-20", "2,5 - 3.5" -> a norm value; "5e-1", "NaN", "0x10", "1,2,3", "-5", "5-",
// "1-2-3" -> nothing.
std::optional<NormValue> parseNormValue(const QString &text);
// Whole number of digits only (spaces around are ignored); signs and letters are refused.
std::optional<int> parseDigits(const QString &text);
// The one rounding of every figure the program computes and then shows or prints (the card's
// nutrition, the analyses' cells and printouts, grams per person): half away from zero to
// `decimals` places (a negative count rounds to tens, hundreds, ...), on the decimal the
// figure stands for rather than on its binary value. The double is read to kDoubleDigits
// significant digits first, so 16.325 (a double a hair below it) rounds to 16.33 and 2.675 to
// 2.68, while 1.0049999 stays 1.00: twelve digits lie far beyond what any figure means and
// within the 15 a double holds, and they absorb what the arithmetic of long sums leaves in the
// last bits. A figure that is not a number (NaN, an infinity) comes back as it is.
inline constexpr int kDoubleDigits = 12;
double roundHalfUp(double value, int decimals);
// A float is never rounded nor written as it is: its binary tail (1,9 held as 1,89999998) would
// decide a half. Read it through fromSingle first.
double roundHalfUp(float value, int decimals) = delete;
// A single-precision value as the decimal it was stored as: the double nearest the float's
// shortest decimal that reads back as the same float (1,9f -> 1.9, 16234.5605f -> 16234.561),
// so it keeps every digit it has and gains none of the binary tail double(value) would carry
// into the figures computed from it. An older database's numbers are single precision (FLOAT):
// the upgrade writes its own ones as these decimals once, and the import reads an older file's so.
double fromSingle(float value);
// Whether each column of a result holds single precision (FLOAT), by its index: the driver
// hands over such a value as the double of the float, binary tail and all.
std::vector<bool> singlePrecisionColumns(const QSqlRecord &record);
// What a figure that is not a number (NaN, an infinity: a sum beyond what a double holds)
// shows in place of its digits.
QString notComputable();
// roundHalfUp, written with exactly `decimals` decimals, decimal comma, no grouping:
// 2.675 -> "2,68"; a figure that is not a number is notComputable().
QString formatRounded(double value, int decimals);
QString formatRounded(float value, int decimals) = delete;
// Two decimals with a decimal comma, rounded by roundHalfUp: 12.5 -> "12,50".
QString formatDecimal2(double value);
QString formatDecimal2(float value) = delete;
// Decimal comma, no grouping, every digit kept: the shortest text that reads back as the same
// number (12.5 -> "12,5", 2.0 -> "2"), so showing and saving a stored value never rounds it.
QString formatShortest(double value);
// Decimal comma and no grouping, in QLocale::toString's format ('f', 'g', ...) and precision.
QString formatDecimal(double value, char format, int precision);
// A count with its noun in the Polish form the count takes: counted(1, "znak", "znaki", "znaków")
// is "1 znak", 23 gives "23 znaki", 5, 12 and 25 give "… znaków".
QString counted(qint64 count, const char *one, const char *few, const char *many);
// A count of characters as the messages say it: "1 znak", "23 znaki", "25 znaków".
QString characters(qint64 count);

} // namespace Numbers

// Fixed point with four decimals, held as a signed 64-bit count of ten-thousandths.
struct Currency {
    qint64 tenThousandths = 0;

    static Currency fromDouble(double value);
    static constexpr Currency fromTenThousandths(qint64 count) { return Currency{count}; }
    double toDouble() const { return double(tenThousandths) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.tenThousandths == b.tenThousandths; }
};

namespace Numbers {

// Rounds a four-decimal fixed-point amount half up (toward plus infinity) to two decimals,
// exactly. The rule of an amount that is stored with two decimals rather than shown: a
// dish ingredient's grams per 100 g of the dish, worked out from its grams per portion.
// Every figure that is only shown or printed rounds by roundHalfUp.
Currency roundHalfUp2(Currency x);

} // namespace Numbers
