#include "app/printing.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/documents.h"
#include "app/core/file_data.h"
#include "app/core/main_settings.h"
#include "app/core/print_layout.h"
#include "app/crazy_btn.h"
#include "app/main_window_host.h"
#include "encodings/texts.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/print_dialog.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

constexpr std::string_view kJobTitle = "Морвель: "_ru;

// Draws on a printer that has its job begun. Qt places a text by its baseline; the layout gives
// tops.
class PrinterSink : public PageSink {
public:
    PrinterSink(QPrinter& printer, QPainter& painter, const QFontMetrics& metrics)
        : Printer(printer), Painter(painter), Metrics(metrics) {}
    int TextWidth(const std::string& text1251) override {
        return Metrics.horizontalAdvance(FromAnsi(text1251));
    }
    void DrawText(int left, int top, const std::string& text1251) override {
        Painter.drawText(left, top + Metrics.ascent(), FromAnsi(text1251));
    }
    void NewPage() override { Printer.newPage(); }

private:
    QPrinter& Printer;
    QPainter& Painter;
    const QFontMetrics& Metrics;
};

} // namespace

TPrinting::TPrinting(MainWindowHost& host, const PrintingControls& controls)
    : QObject(&host.HostWindow()), Host(host), Ui(controls) {
    setObjectName(QStringLiteral("Printing"));
    connect(Ui.print1, &QAction::triggered, this, [this] { PrintBtnClick(); });
    Ui.PrintBtn->OnClick = [this](TCrazyBtn*) { PrintBtnClick(); };
    Ui.print1->setEnabled(true);
    Ui.PrintBtn->setEnabled(true);
}

TPrinting::~TPrinting() = default;

QPrinter& TPrinting::Printer() {
    if (!ThePrinter) ThePrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *ThePrinter;
}

void TPrinting::PrintBtnClick() {
    if (Host.CommandRunning()) return;
    const MainWindowHost::CommandScope scope(Host);
    Host.LeaveCtrlMode();
    Ui.Editor->setFocus();

    QPrinter& printer = Printer();
    // The dialog offers the whole text again each time; the selection only when there is one.
    printer.setPrintRange(QPrinter::AllPages);
    const bool selection = Ui.Editor->SelLength() > 0;
    const PrintDialogAnswer answer = GetPrintOptions({&printer, selection, &Host.HostWindow()});
    if (!answer.accepted) return;

    // A document's name without its folder ("<Clipboard>" stays as it is).
    const std::string name = FileNameWithoutFolder(
        Host.ShownDocument() ? Host.ShownDocument()->FileName : std::string());
    std::vector<std::string> lines =
        SplitPrintLines(answer.selection && selection ? Ui.Editor->SelText() : Ui.Editor->Text());
    TrimTrailingBlankLines(lines);

    // The editor's font is set in pixels for the screen; on paper it keeps its size in points.
    const FontDescription description = Host.EditorFontDescription();
    QFont font = Ui.Editor->font();
    font.setPointSize(std::max<std::int32_t>(1, description.Size));
    const QFontMetrics metrics(font, &printer);
    const PageMetrics page{printer.width(), printer.height(), metrics.height()};
    const PrintPlan plan = PlanPrint(page, lines.size(), answer.copies);
    // A job once begun puts out at least a blank page: with nothing to print none is begun.
    if (plan.Pages == 0) return;

    printer.setDocName(FromAnsi(std::string(kJobTitle) + name));
    // The copies are drawn here, in the order the collation asks for.
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer)) return;
    painter.setFont(font);
    PrinterSink sink(printer, painter, metrics);
    PrintPages(sink, page, plan, lines, name, answer.collate);
    painter.end();
}

void InstallPrinting(MainWindowHost& host, const PrintingControls& controls) {
    new TPrinting(host, controls);
}

TPrinting& PrintingOf(MainWindowHost& host) {
    return *host.HostWindow().findChild<TPrinting*>(QStringLiteral("Printing"),
                                                    Qt::FindDirectChildrenOnly);
}

} // namespace mv
