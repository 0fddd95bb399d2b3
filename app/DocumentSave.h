#pragma once
// A document's save as the user meets it: the storage says what it needs or what went
// wrong (DocumentReplace), and this asks the question or shows the message.

#include "analysis/DocumentReplace.h"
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

// Runs storage.save(args...) as the user sees it: the question a first try returns is asked,
// "Tak" saves again with the answer (storage.confirm()), "Nie" declines (nothing written); a
// refusal or a failure is shown. The storage's SaveResult, never NeedsConfirmation.
template <typename Storage, typename... Args>
auto run(Storage &&storage, QWidget *parent, const Args &...args)
{
    using SaveResult = decltype(storage.save(args...));
    SaveResult result = storage.save(args...);
    if (result == SaveResult::NeedsConfirmation) {
        if (!confirm(storage.lastTry().question, parent))
            return SaveResult::Declined;
        storage.confirm();
        result = storage.save(args...);
    }
    if ((result == SaveResult::Refused || result == SaveResult::Failed) && !storage.lastTry().message.text.isEmpty())
        Msg::notice(std::optional<Notice>(storage.lastTry().message), parent);
    return result;
}

} // namespace DocumentSave
