#pragma once
// A document's save as the user meets it: the storage says what it needs or what went
// wrong (DocumentReplace), and this asks the question or shows the message.

#include "db/DocumentReplace.h"
#include "widgets/MessageBox.h"

#include <optional>

namespace DocumentSave {

// Asks a storage's question; true on "Tak".
inline bool confirm(const DocumentReplace::Question &question, QWidget *parent)
{
    return Msg::show({question.questionIcon ? Msg::Icon::Question : Msg::Icon::None, question.caption, question.text,
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
                     parent)
           == QMessageBox::Yes;
}

// Runs storage.save(args...) as the user sees it: each question a try returns is asked in
// turn (the rows the catalogues lack, then the stored document), "Tak" saves again with the
// answer (storage.confirm()), "Nie" declines (nothing written); a refusal or a failure is
// shown. Never NeedsConfirmation.
template <typename Storage, typename... Args>
DocumentReplace::Outcome run(Storage &&storage, QWidget *parent, const Args &...args)
{
    using DocumentReplace::Outcome;
    Outcome result = storage.save(args...);
    while (result == Outcome::NeedsConfirmation) {
        if (!confirm(storage.lastTry().question, parent))
            return Outcome::Declined;
        storage.confirm();
        result = storage.save(args...);
    }
    if ((result == Outcome::Refused || result == Outcome::Failed) && !storage.lastTry().message.text.isEmpty())
        Msg::notice(std::optional<Notice>(storage.lastTry().message), parent);
    return result;
}

} // namespace DocumentSave
