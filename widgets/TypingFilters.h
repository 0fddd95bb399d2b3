#pragma once
// What the number edits let through as the user types (shares, multipliers, quantities,
// people counts), the text a typed decimal number may have, and the selecting of an edit's
// whole text when it is clicked. A refused character beeps.

class QLineEdit;
class QString;

namespace TypingFilters {

// A click selects the edit's whole text, so a typed value replaces it.
void selectAllWhenClicked(QLineEdit *edit);
// Entering the edit (Tab, a click, setFocus) selects its whole text.
void selectAllOnFocus(QLineEdit *edit);

// Digits and one decimal comma; a point or a second comma is refused (the meal shares).
void shareKeys(QLineEdit *edit);
// Digits, points, and one decimal comma; a second comma is dropped without a beep (the
// norm multiplier, product quantities).
void decimalKeys(QLineEdit *edit);
// Escape, Enter and the clipboard keys (copy, cut, paste) beep and do nothing in the edit:
// the window neither closes nor saves, and the typed text stays (the loss edits).
void refuseWindowKeys(QLineEdit *edit);
// Digits and points (the people of the demand list, the day of a range).
void digitAndPointKeys(QLineEdit *edit);
// Digits only (people counts).
void digitKeys(QLineEdit *edit);
// Whole people with blanks around, at most as many digits as maxCount has; what cannot
// become such a text is not typed.
void peopleCountKeys(QLineEdit *edit, int maxCount);

// An edit left empty becomes "0" when the focus leaves it.
void zeroWhenLeftEmpty(QLineEdit *edit);

} // namespace TypingFilters
