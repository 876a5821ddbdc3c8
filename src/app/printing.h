// Printing the editor's text: the print dialog, then the pages laid out by the page layout and
// drawn on the printer. The main window owns one of these, and it keeps one printer for the
// program's life, so the dialog shows the printer and options chosen last time.
#pragma once

#include <QObject>
#include <memory>

class QAction;
class QPrinter;
class TCrazyBtn;

namespace mv {

class MainWindowHost;
class AnsiEditor;

// The controls of the main window that TPrinting wires and uses.
struct PrintingControls {
    AnsiEditor* Editor = nullptr;
    QAction* print1 = nullptr;
    TCrazyBtn* PrintBtn = nullptr;
};

class TPrinting : public QObject {
    Q_OBJECT
public:
    TPrinting(MainWindowHost& host, const PrintingControls& controls);
    ~TPrinting() override;

    // The toolbar button and the menu item "Печатать".
    void PrintBtnClick();
    // The printer, made at the first print.
    QPrinter& Printer();

private:
    MainWindowHost& Host;
    PrintingControls Ui;
    std::unique_ptr<QPrinter> ThePrinter;
};

// The window's printing: made with the window, its button and menu item wired and enabled.
void InstallPrinting(MainWindowHost& host, const PrintingControls& controls);
TPrinting& PrintingOf(MainWindowHost& host);

} // namespace mv
