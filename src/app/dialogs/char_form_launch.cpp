#include "app/dialogs/char_form_launch.h"

#include <QWidget>

#include "app/dialogs/char_form.h"
#include "app/main_window_host.h"
#include "app/popup_hints.h"

namespace mv {

TCharForm& CodingEditor(MainWindowHost& host) {
    QWidget& window = host.HostWindow();
    if (auto* editor = window.findChild<TCharForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *editor;
    // A child of the main window, so it lives as long as the window; its destructor touches
    // nothing of the encoding list, which the window's members already dropped by then.
    auto* editor = new TCharForm(
        host.Codings(),
        [&host](const std::string& text, unsigned flags) { return host.ShowMessage(text, flags); },
        &window);
    // Made after a language switch or a change of the hint mode, it follows them from the start.
    SetShowHint(editor, host.PopupHints());
    return *editor;
}

} // namespace mv
