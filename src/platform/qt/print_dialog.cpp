#include "platform/qt/print_dialog.h"

#include "platform/qt/message_box.h"

#include <QPrintDialog>
#include <QPrinter>

namespace mv {

namespace {

PrintDialogHandler g_handler;

PrintDialogAnswer RunRealDialog(const PrintDialogRequest& request) {
    PrintDialogAnswer answer;
    QPrintDialog dialog(request.printer, request.owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    // The whole text or the selection: there is no choice of pages.
    dialog.setMinMax(1, 1);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options.setFlag(QAbstractPrintDialog::PrintPageRange, false);
    options.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
    options.setFlag(QAbstractPrintDialog::PrintSelection, request.selectionEnabled);
    options.setFlag(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted) return answer;
    answer.accepted = true;
    answer.selection =
        request.selectionEnabled && request.printer->printRange() == QPrinter::Selection;
    answer.copies = request.printer->copyCount();
    answer.collate = request.printer->collateCopies();
    return answer;
}

} // namespace

PrintDialogAnswer GetPrintOptions(const PrintDialogRequest& request) {
    detail::PlatformModalScope modal;
    if (PrintDialogHandler handler = g_handler) return handler(request);
    return RunRealDialog(request);
}

void SetPrintDialogHandler(PrintDialogHandler handler) {
    g_handler = std::move(handler);
}

} // namespace mv
