// Drives a window that a command shows modally: `open` runs the command, `body` runs once the
// window is up as the modal one, and a window the body left open is hidden, which ends its loop,
// so no test waits for a person.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

namespace mvtest {

// False when the window never came up.
inline bool WhileModal(QDialog* dialog, const std::function<void()>& open,
                       const std::function<void()>& body) {
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ran || !dialog->isVisible() || QApplication::activeModalWidget() != dialog) return;
        ran = true;
        poll.stop();
        // On a real display the window gets the keyboard a moment after it shows.
        if (!QTest::qWaitForWindowActive(dialog, 1000)) qWarning("the window is not active");
        body();
        if (dialog->isVisible()) dialog->hide();
    });
    poll.start();
    open();
    poll.stop();
    return ran;
}

} // namespace mvtest
