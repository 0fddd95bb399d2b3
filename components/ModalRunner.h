#pragma once
// How the catalogue windows and the component viewer are shown modally. Tests install a handler that
// shows the dialog, works it as a user would and returns its result, so no nested event
// loop waits for them.

#include <functional>

class QDialog;

namespace ModalRunner {

using Handler = std::function<int(QDialog &)>;

// Replaces exec() (tests); an empty handler restores it.
void setHandler(Handler handler);

// Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
int run(QDialog &dialog);

} // namespace ModalRunner
