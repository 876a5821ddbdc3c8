#include "platform/qt/font_dialog.h"

#include "platform/qt/message_box.h"

#include <QFontDialog>

namespace mv {

namespace {

FontDialogHandler g_handler;

FontDialogAnswer RunRealDialog(const FontDialogRequest& request) {
    FontDialogAnswer answer;
    QFontDialog dialog(request.font, request.owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return answer;
    answer.accepted = true;
    answer.font = dialog.selectedFont();
    return answer;
}

} // namespace

FontDialogAnswer GetFont(const FontDialogRequest& request) {
    detail::PlatformModalScope modal;
    if (FontDialogHandler handler = g_handler) return handler(request);
    return RunRealDialog(request);
}

void SetFontDialogHandler(FontDialogHandler handler) {
    g_handler = std::move(handler);
}

} // namespace mv
