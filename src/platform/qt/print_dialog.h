// The print dialog behind a seam: the program asks through this wrapper, and tests install a
// handler that answers in place of a real dialog (and may point the printer at a PDF file).
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace mv {

struct PrintDialogRequest {
    QPrinter* printer = nullptr;   // the dialog sets it up
    bool selectionEnabled = false; // "selection" is offered
    QWidget* owner = nullptr;
};

struct PrintDialogAnswer {
    bool accepted = false;
    bool selection = false; // the user chose to print the selection only
    int copies = 1;
    bool collate = false;
};

PrintDialogAnswer GetPrintOptions(const PrintDialogRequest& request);

using PrintDialogHandler = std::function<PrintDialogAnswer(const PrintDialogRequest&)>;
// An empty function restores the real dialog.
void SetPrintDialogHandler(PrintDialogHandler handler);

} // namespace mv
