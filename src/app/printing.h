// Printing the editor's text: the print dialog, then the pages laid out by the page layout and
// drawn on the printer. The main window owns one of these, and it keeps one printer for the
// program's life, so the dialog shows the printer and options chosen last time.
#pragma once

#include <QObject>
#include <memory>

class QPrinter;

namespace mv {

class TMainMorvenkalForm;

class TPrinting : public QObject {
    Q_OBJECT
public:
    explicit TPrinting(TMainMorvenkalForm& form);
    ~TPrinting() override;

    // The toolbar button and the menu item "Печатать".
    void PrintBtnClick();
    // The printer, made at the first print.
    QPrinter& Printer();

private:
    TMainMorvenkalForm& Form;
    std::unique_ptr<QPrinter> ThePrinter;
};

// The window's printing: made with the window, its button and menu item wired and enabled.
void InstallPrinting(TMainMorvenkalForm& form);
TPrinting& PrintingOf(TMainMorvenkalForm& form);

} // namespace mv
