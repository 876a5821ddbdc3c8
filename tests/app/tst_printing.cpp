// Printing on the started window through the print dialog's seam, with the printer writing PDF
// files: the pages and copies that come out, the selection, the printer font's size in points,
// no job for nothing to print, the one printer with its range back at all pages, and the command
// refused while another runs.
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/core/main_settings.h"
#include "app/crazy_btn.h"
#include "app/main_window.h"
#include "app/printing.h"
#include "encodings/texts.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/print_dialog.h"
#include "platform/qt/qt_text.h"

using mv::TMainMorvenkalForm;
using mv::operator""_ru;

namespace {

// Answers the print dialog: points the printer at a PDF file and gives the copies, collation and
// range; keeps what each request offered.
class PrintDialogAnswers {
public:
    explicit PrintDialogAnswers(QString pdf) : Pdf(std::move(pdf)) {
        mv::SetPrintDialogHandler([this](const mv::PrintDialogRequest& request) {
            Requests.push_back(request);
            Ranges.push_back(request.printer->printRange());
            if (Before) Before(*request.printer);
            request.printer->setOutputFormat(QPrinter::PdfFormat);
            request.printer->setOutputFileName(Pdf);
            return Answer;
        });
    }
    ~PrintDialogAnswers() { mv::SetPrintDialogHandler({}); }
    PrintDialogAnswers(const PrintDialogAnswers&) = delete;
    PrintDialogAnswers& operator=(const PrintDialogAnswers&) = delete;

    QString Pdf;
    mv::PrintDialogAnswer Answer{true, false, 1, false};
    std::function<void(QPrinter&)> Before;
    std::vector<mv::PrintDialogRequest> Requests;
    std::vector<QPrinter::PrintRange> Ranges;
};

// Pages in a PDF file; -1 when there is no file.
int PdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString data = QString::fromLatin1(file.readAll());
    return static_cast<int>(data.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

std::string Lines(int count, const std::string& last = std::string()) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::string("Строка номер "_ru) + std::to_string(i) + "\r\n";
    return text + last;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pagesAndCopiesInPdf_data();
    void pagesAndCopiesInPdf();
    void linesAPageAtTenPoints();
    void selectionOnly();
    void nothingToPrintStartsNoJob_data();
    void nothingToPrintStartsNoJob();
    void cancelledPrintsNothing();
    void onePrinterBackAtAllPages();
    void fontTooLargeOneLineAPage();
    void refusedWhileCommandRuns();

private:
    void SetFontPoints(int points);
    QString Pdf() const { return window->Folder() + QStringLiteral("/out.pdf"); }

    std::unique_ptr<mvtest::StartedWindow> window;
    TMainMorvenkalForm* form = nullptr;
};

void TestPrinting::init() {
    window = std::make_unique<mvtest::StartedWindow>();
    form = &window->Form();
    SetFontPoints(10);
}

void TestPrinting::cleanup() {
    form = nullptr;
    window.reset();
}

void TestPrinting::SetFontPoints(int points) {
    mv::FontDescription font;
    font.Size = points;
    form->EditorStrToFont(mv::FontToStr(font));
}

void TestPrinting::pagesAndCopiesInPdf_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::newRow("one copy") << 1 << false;
    QTest::newRow("two collated") << 2 << true;
    QTest::newRow("three not collated") << 3 << false;
    QTest::newRow("none asked") << 0 << true;
}

void TestPrinting::pagesAndCopiesInPdf() {
    QFETCH(int, copies);
    QFETCH(bool, collate);
    mvtest::Controls(form).Editor->SetText(Lines(150));
    PrintDialogAnswers dialog(Pdf());
    dialog.Answer.copies = copies;
    dialog.Answer.collate = collate;
    // A real dialog leaves its copy count on the printer.
    dialog.Before = [copies](QPrinter& printer) { printer.setCopyCount(std::max(1, copies)); };
    mvtest::Controls(form).PrintBtn->OnClick(mvtest::Controls(form).PrintBtn);
    QCOMPARE(dialog.Requests.size(), std::size_t(1));
    QVERIFY(!dialog.Requests[0].selectionEnabled);
    // 150 lines of 10 points are three pages; the program draws every copy itself.
    QCOMPARE(PdfPages(Pdf()), 3 * std::max(1, copies));
    QCOMPARE(mv::PrintingOf(*form).Printer().copyCount(), 1);
}

void TestPrinting::linesAPageAtTenPoints() {
    // Sized in points on the printer, a 10-point line fills a sixtieth of a page or so, not a
    // thousandth as a font of screen pixels would on a fine printer.
    mvtest::Controls(form).Editor->SetText(Lines(600));
    PrintDialogAnswers dialog(Pdf());
    mvtest::Controls(form).print1->trigger();
    const int pages = PdfPages(Pdf());
    QVERIFY2(pages >= 8 && pages <= 11, qPrintable(QString::number(pages)));
}

void TestPrinting::selectionOnly() {
    mvtest::Controls(form).Editor->SetText(Lines(150));
    mvtest::Controls(form).Editor->SetSelection(0, 40);
    PrintDialogAnswers dialog(Pdf());
    dialog.Answer.selection = true;
    mvtest::Controls(form).print1->trigger();
    QCOMPARE(dialog.Requests.size(), std::size_t(1));
    QVERIFY(dialog.Requests[0].selectionEnabled);
    QCOMPARE(PdfPages(Pdf()), 1);
    // The whole text when the dialog keeps to it.
    dialog.Answer.selection = false;
    mvtest::Controls(form).print1->trigger();
    QCOMPARE(PdfPages(Pdf()), 3);
}

void TestPrinting::nothingToPrintStartsNoJob_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("selected");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("blank lines") << QByteArray("   \r\n\r\n  \r\n") << 0;
    QTest::newRow("blank selection") << QByteArray("  \r\n  \r\ntext") << 6;
}

void TestPrinting::nothingToPrintStartsNoJob() {
    QFETCH(QByteArray, text);
    QFETCH(int, selected);
    mvtest::Controls(form).Editor->SetText(text.toStdString());
    if (selected > 0) mvtest::Controls(form).Editor->SetSelection(0, selected);
    PrintDialogAnswers dialog(Pdf());
    dialog.Answer.selection = selected > 0;
    mvtest::Controls(form).print1->trigger();
    QCOMPARE(dialog.Requests.size(), std::size_t(1));
    QVERIFY(!QFile::exists(Pdf()));
}

void TestPrinting::cancelledPrintsNothing() {
    mvtest::Controls(form).Editor->SetText(Lines(3));
    PrintDialogAnswers dialog(Pdf());
    dialog.Answer = mv::PrintDialogAnswer{};
    mvtest::Controls(form).print1->trigger();
    QCOMPARE(dialog.Requests.size(), std::size_t(1));
    QVERIFY(!QFile::exists(Pdf()));
}

void TestPrinting::onePrinterBackAtAllPages() {
    mvtest::Controls(form).Editor->SetText(Lines(3));
    mvtest::Internals(form).CurrentDocument->FileName = std::string("/home/user/письмо.txt"_ru);
    PrintDialogAnswers dialog(Pdf());
    dialog.Before = [](QPrinter& printer) { printer.setPrintRange(QPrinter::Selection); };
    mvtest::Controls(form).print1->trigger();
    mvtest::Controls(form).print1->trigger();
    QCOMPARE(dialog.Requests.size(), std::size_t(2));
    QCOMPARE(dialog.Requests[0].printer, dialog.Requests[1].printer);
    QCOMPARE(dialog.Ranges[0], QPrinter::AllPages);
    QCOMPARE(dialog.Ranges[1], QPrinter::AllPages);
    QCOMPARE(dialog.Requests[0].printer->docName(),
             mv::FromAnsi(std::string("Морвель: письмо.txt"_ru)));
}

void TestPrinting::fontTooLargeOneLineAPage() {
    SetFontPoints(400);
    mvtest::Controls(form).Editor->SetText(Lines(3));
    PrintDialogAnswers dialog(Pdf());
    mvtest::Controls(form).print1->trigger();
    QCOMPARE(PdfPages(Pdf()), 3);
}

void TestPrinting::refusedWhileCommandRuns() {
    mvtest::Controls(form).Editor->SetText(Lines(3));
    PrintDialogAnswers dialog(Pdf());
    {
        const TMainMorvenkalForm::CommandScope busy(*form);
        mvtest::Controls(form).print1->trigger();
    }
    QVERIFY(dialog.Requests.empty());
    QVERIFY(!QFile::exists(Pdf()));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
