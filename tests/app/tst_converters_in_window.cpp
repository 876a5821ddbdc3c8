// The converters that run before the search, seen from the window: a pasted text with
// quoted-printable escapes, an HTML page and a transliterated letter all come out readable, with
// what was done in the status bar.
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include "app/main_window.h"
#include "app/status_bar.h"
#include "encodings/cp1251.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"

using mvtest::Bytes;
using mvtest::StartedWindow;

namespace {

std::string Ansi(const char* utf8) {
    return mv::Utf8ToWin1251(utf8);
}

std::string QuotedPrintable(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x80 || c == '=') {
            out += '=';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Paste(StartedWindow& w, const std::string& text1251) {
    QGuiApplication::clipboard()->setText(mv::FromAnsi(text1251));
    QTest::keyClick(&w.Form(), Qt::Key_P, Qt::AltModifier);
    return mvtest::Controls(w.Form()).Editor->Text();
}

std::string Status(StartedWindow& w) {
    return mv::ToAnsi(mvtest::Controls(w.Form()).StatBar->PanelText(2));
}

} // namespace

class TestConvertersInWindow : public QObject {
    Q_OBJECT
private slots:
    void quotedPrintableGarbledMail();
    void htmlPage();
    void transliteratedLetter();
};

void TestConvertersInWindow::quotedPrintableGarbledMail() {
    StartedWindow w;
    const char koi = w.Letter("KOI");
    QVERIFY(koi != 0);
    const std::string readable = mvtest::RussianSample();
    const std::string mail = QuotedPrintable(w.Garble(readable, {{'A', koi}}));
    QCOMPARE(Bytes(Paste(w, mail)), Bytes(readable));
    const std::string status = Status(w);
    QVERIFY2(status.find("qp") != std::string::npos, qPrintable(mv::FromAnsi(status)));
    QVERIFY2(status.find("KOI") != std::string::npos, qPrintable(mv::FromAnsi(status)));
}

void TestConvertersInWindow::htmlPage() {
    StartedWindow w;
    const std::string page = Ansi("<html><body><p>Привет! Сегодня мы получили твое письмо "
                                  "и очень обрадовались.</p></body></html>");
    const std::string text = Paste(w, page);
    QVERIFY2(text.find('<') == std::string::npos, qPrintable(mv::FromAnsi(text)));
    QVERIFY(text.find(Ansi("получили твое письмо")) != std::string::npos);
    QVERIFY2(Status(w).find("html") != std::string::npos, qPrintable(mv::FromAnsi(Status(w))));
}

void TestConvertersInWindow::transliteratedLetter() {
    StartedWindow w;
    const std::string text =
        Paste(w, "Privet! Segodnya my poluchili tvoe pis'mo i ochen' obradovalis'.\r\n"
                 "Mama peredaet tebe bol'shoj privet i zhdet tvoego otveta.\r\n");
    QVERIFY2(text.find(Ansi("Привет! Сегодня мы получили")) != std::string::npos,
             qPrintable(mv::FromAnsi(text)));
    QVERIFY2(Status(w).find("lat (") != std::string::npos, qPrintable(mv::FromAnsi(Status(w))));
}

QTEST_MAIN(TestConvertersInWindow)
#include "tst_converters_in_window.moc"
