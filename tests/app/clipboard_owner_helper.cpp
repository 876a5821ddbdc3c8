// Another owner of the X clipboard for the clipboard tests: "republish" takes the clipboard's
// text over and offers it again as its own, as a desktop clipboard manager does; "set TEXT"
// offers a text of its own. It says "owned" once the clipboard is its own and holds it until its
// standard input closes.
#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString text;
    if (mode == "republish")
        text = clipboard->text();
    else if (mode == "set" && argc > 2)
        text = QString::fromUtf8(argv[2]);
    else
        return 1;
    if (text.isEmpty()) return 2;
    clipboard->setText(text);
    std::fputs("owned\n", stdout);
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
    });
    QTimer::singleShot(60000, &app, &QCoreApplication::quit); // never outlive the test
    return app.exec();
}
