#pragma once
// Whole numbers typed into blank-padded people fields.

#include <QString>
#include <optional>
#include <stdexcept>

// A text that should hold a whole number and does not.
class WholeNumberError : public std::runtime_error {
public:
    explicit WholeNumberError(const QString &text);
    QString text() const { return m_text; }
    // "„abc” nie jest poprawną liczbą całkowitą."
    QString userMessage() const;

private:
    QString m_text;
};

// Blanks before the number are skipped and everything from the first blank after it is
// ignored: "  12" and "12  " give 12, "1 200" gives 1. What is left must be an optional
// sign and decimal digits; anything else, the empty text included, throws WholeNumberError.
int strToIntNoSpaces(const QString &text);
// The same without throwing.
std::optional<int> tryStrToIntNoSpaces(const QString &text);
