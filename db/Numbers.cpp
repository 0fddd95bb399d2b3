#include "db/Numbers.h"

#include <QLocale>
#include <QSqlField>
#include <ibase.h>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace Numbers {

namespace {

// Digits with at most one decimal comma or point inside, as nearly every stored number
// is written, read without the locale's parser: a norm analysis reads thousands of them.
// Both parsers round to the nearest double, so the value is the same. Anything else is
// left to the locale's parser.
std::optional<double> parsePlain(QStringView text)
{
    constexpr qsizetype kLongest = 40;
    const qsizetype length = text.size();
    if (length == 0 || length > kLongest)
        return std::nullopt;
    char digits[kLongest];
    bool separator = false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits[i] = char(c);
        } else if ((c == u',' || c == u'.') && !separator && i > 0 && i + 1 < length) {
            separator = true;
            digits[i] = '.';
        } else {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits, digits + length, value);
    if (error != std::errc() || end != digits + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// One number of a norm value: digits with at most one decimal comma or point, at least one digit.
std::optional<double> normNumber(QStringView text)
{
    std::string digits;
    digits.reserve(size_t(text.size()));
    bool separator = false;
    bool anyDigit = false;
    bool wholeDigits = false; // a digit other than 0 before the separator
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            anyDigit = true;
            wholeDigits = wholeDigits || (!separator && u != u'0');
            digits += char(u);
        } else if ((u == u',' || u == u'.') && !separator) {
            separator = true;
            digits += '.';
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    double value = 0;
    const char *end = digits.data() + digits.size();
    const auto [last, error] = std::from_chars(digits.data(), end, value, std::chars_format::fixed);
    // Without an exponent only hundreds of zeros after the separator make a number too small
    // for a double; it is 0. One too large is no number the program can count with.
    if (error == std::errc::result_out_of_range)
        return wholeDigits ? std::nullopt : std::optional<double>(0.0);
    if (error != std::errc() || last != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

bool NormValue::inRange() const
{
    return count == 0 || (Numbers::inRange(low, kMaxAmount) && Numbers::inRange(high, kMaxAmount));
}

std::optional<NormValue> parseNormValue(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return NormValue{};
    const qsizetype hyphen = trimmed.indexOf(u'-');
    if (hyphen < 0) {
        const std::optional<double> number = normNumber(trimmed);
        if (!number)
            return std::nullopt;
        return NormValue{1, *number, *number};
    }
    const std::optional<double> low = normNumber(trimmed.left(hyphen).trimmed());
    const std::optional<double> high = normNumber(trimmed.mid(hyphen + 1).trimmed());
    if (!low || !high)
        return std::nullopt;
    return NormValue{2, *low, *high};
}

std::optional<double> parseDecimal(const QString &text)
{
    if (const std::optional<double> plain = parsePlain(QStringView(text).trimmed()))
        return plain;
    QString cleaned = text.trimmed();
    cleaned.remove(QLatin1Char(' '));
    cleaned.remove(QChar(0x00A0));
    if (cleaned.isEmpty())
        return std::nullopt;
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(cleaned, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isDecimalText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]*[.,]?[0-9]*$"));
    return pattern.match(text).hasMatch();
}

bool inRange(double value, double highest)
{
    return value >= 0.0 && value <= highest; // false for NaN
}

std::optional<double> parseInRange(const QString &text, double highest)
{
    const std::optional<double> value = parseDecimal(text);
    if (!value || !inRange(*value, highest))
        return std::nullopt;
    return value;
}

QString outOfRange(const QString &typed, double highest)
{
    return QStringLiteral("„%1” jest poza zakresem: wpisz liczbę od 0 do %2.").arg(typed.trimmed(), formatGrouped(highest));
}

QString formatGrouped(double value)
{
    // Qt's Polish locale leaves the first group of a million ungrouped ("1000 000").
    QString digits = QString::number(value, 'f', 0);
    const qsizetype firstDigit = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype at = digits.size() - 3; at > firstDigit; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return digits;
}

std::optional<double> parseAmount(const QString &text)
{
    return parseInRange(text, kMaxAmount);
}

QString amountOutOfRange(const QString &typed)
{
    return outOfRange(typed, kMaxAmount);
}

std::optional<double> parseGrams(const QString &text)
{
    return parseInRange(text, kMaxGrams);
}

QString gramsOutOfRange(const QString &typed)
{
    return outOfRange(typed, kMaxGrams);
}

std::optional<int> parseDigits(const QString &text)
{
    const QString cleaned = text.trimmed();
    if (cleaned.isEmpty() || cleaned.size() > 9)
        return std::nullopt;
    for (const QChar c : cleaned)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return cleaned.toInt();
}

QString formatDecimal(double value, char format, int precision)
{
    QLocale polish(QLocale::Polish, QLocale::Poland);
    polish.setNumberOptions(QLocale::OmitGroupSeparator);
    return polish.toString(value, format, precision);
}

namespace {

// Rounds the decimal written in `text` by std::to_chars in scientific form (its magnitude,
// "d.ddde±xx") half up to `decimals` places and returns the double nearest the result.
double roundWritten(const char *text, const char *end, bool negative, int decimals)
{
    const std::string_view decimal(text, size_t(end - text));
    const size_t e = decimal.find('e');
    qint64 digits = 0;
    int count = 0;
    for (const char c : decimal.substr(0, e)) {
        if (c != '.') {
            digits = digits * 10 + (c - '0');
            ++count;
        }
    }
    int exponent = 0; // from_chars takes no plus sign
    std::from_chars(decimal.data() + e + 1 + (decimal[e + 1] == '+' ? 1 : 0), decimal.data() + decimal.size(), exponent);
    exponent -= count - 1;
    // Drop the digits below the place rounded to; half of its unit or more goes up.
    const int dropped = -decimals - exponent;
    if (dropped > 0) {
        if (dropped > 18)
            return 0.0;
        qint64 unit = 1;
        for (int i = 0; i < dropped; ++i)
            unit *= 10;
        const qint64 rest = digits % unit;
        digits = digits / unit + (rest >= unit - rest ? 1 : 0);
        exponent += dropped;
        if (digits == 0)
            return 0.0;
    }
    // The double nearest the rounded decimal.
    const std::string rounded = (negative ? "-" : "") + std::to_string(digits) + 'e' + std::to_string(exponent);
    double result = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return result;
}

} // namespace

double roundHalfUp(double value, int decimals)
{
    if (value == 0.0)
        return 0.0; // never "-0,00"
    if (!std::isfinite(value))
        return value;
    // The figure as a decimal of kDoubleDigits digits.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                       kDoubleDigits - 1);
    return roundWritten(text, written.ptr, value < 0, decimals);
}

double fromSingle(float value)
{
    if (!std::isfinite(value))
        return double(value);
    // The float's shortest decimal, at most 9 digits, read as a double.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = 0;
    std::from_chars(text, written.ptr, result);
    return result;
}

std::vector<bool> singlePrecisionColumns(const QSqlRecord &record)
{
    std::vector<bool> single(size_t(record.count()));
    for (int column = 0; column < record.count(); ++column)
        // The low bit of the type says whether NULL is allowed.
        single[size_t(column)] = (record.field(column).typeID() & ~1) == SQL_FLOAT;
    return single;
}

QString notComputable()
{
    return QStringLiteral("nie można obliczyć");
}

QString formatRounded(double value, int decimals)
{
    if (!std::isfinite(value))
        return notComputable();
    return formatDecimal(roundHalfUp(value, decimals), 'f', std::max(decimals, 0));
}

QString formatDecimal2(double value)
{
    return formatRounded(value, 2);
}

QString formatShortest(double value)
{
    return formatDecimal(value, 'f', QLocale::FloatingPointShortest);
}

QString counted(qint64 count, const char *one, const char *few, const char *many)
{
    const qint64 units = count % 10;
    const qint64 tens = count % 100;
    const char *noun = count == 1                                          ? one
                       : units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few
                                                                            : many;
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(noun));
}

Currency roundHalfUp2(Currency x)
{
    // In ten-thousandths: whole hundredths below x (rounded toward minus infinity), and the
    // remainder 0..99.
    qint64 hundredths = x.tenThousandths / 100;
    if (x.tenThousandths % 100 != 0 && x.tenThousandths < 0)
        --hundredths;
    const qint64 remainder = x.tenThousandths - hundredths * 100;
    if (remainder >= 50)
        ++hundredths;
    return Currency::fromTenThousandths(hundredths * 100);
}

QString characters(qint64 count)
{
    return counted(count, "znak", "znaki", "znaków");
}

} // namespace Numbers

Currency Currency::fromDouble(double value)
{
    return Currency{std::llround(value * 10000.0)};
}
