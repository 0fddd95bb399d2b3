#pragma once
// The two ways a dialog is shown modally.
// run(): the caller needs the result at once; tests install a handler that shows the dialog,
// works it as a user would and returns its result, so no nested event loop waits for them.
// open(): no nested event loop at all; the dialog blocks the rest of the program while it is
// open and reports back through its signals or a callback, so tests simply work it.

#include <functional>

class QDialog;

namespace ModalRunner {

using Handler = std::function<int(QDialog &)>;

// Replaces exec() (tests); an empty handler restores it.
void setHandler(Handler handler);

// Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
int run(QDialog &dialog);

// Shows the dialog application-modal and brings it to the front; returns at once.
void open(QDialog &dialog);

} // namespace ModalRunner
