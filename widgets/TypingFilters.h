#pragma once
// What the number edits of the analysis dialogs let through as the user types, and the
// selecting of an edit's whole text when it is clicked. A refused character beeps.

class QLineEdit;

namespace TypingFilters {

// A click selects the edit's whole text, so a typed value replaces it.
void selectAllOnClick(QLineEdit *edit);

// Digits and one decimal comma; a point or a second comma is refused (the meal shares).
void shareKeys(QLineEdit *edit);
// Digits, a point, and one decimal comma; a second comma is dropped without a beep (the
// norm multiplier).
void multiplierKeys(QLineEdit *edit);
// Digits only (people counts).
void digitKeys(QLineEdit *edit);

// An edit left empty becomes "0" when the focus leaves it.
void zeroWhenLeftEmpty(QLineEdit *edit);

} // namespace TypingFilters
