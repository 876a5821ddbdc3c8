// A tiny program for the single-instance test: "serve" plays the running program and reports
// what a second start asks of it on stdout; "start TIMEOUT [ARGS...]" plays a second start with
// ARGS joined by blanks as its command tail. Exit codes of "start": 0 handed over, 3 started
// normally and listening, 4 started beside a program that did not answer.
#include "platform/qt/single_instance.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    auto say = [](const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
    if (mode == "serve") {
        mv::SingleInstanceServer server;
        if (!server.Listen()) {
            say("not-listening");
            return 2;
        }
        QObject::connect(&server, &mv::SingleInstanceServer::ForegroundRequested,
                         [&] { say("foreground"); });
        QObject::connect(&server, &mv::SingleInstanceServer::OpenRequested,
                         [&](const QByteArray& tail) { say("open:" + tail.toStdString()); });
        say("ready");
        QTimer::singleShot(60000, &app, &QCoreApplication::quit); // never outlive the test
        return app.exec();
    }
    if (mode == "start" && argc > 2) {
        const int timeout = std::stoi(argv[2]);
        std::string tail;
        for (int i = 3; i < argc; ++i)
            tail += (i > 3 ? " " : "") + std::string(argv[i]);
        switch (mv::HandOverToRunningInstance(tail, timeout)) {
        case mv::HandOverResult::HandedOver:
            return 0;
        case mv::HandOverResult::NoInstance: {
            mv::SingleInstanceServer server;
            say(server.Listen() ? "listening" : "not-listening");
            return 3;
        }
        case mv::HandOverResult::NoAnswer: {
            mv::SingleInstanceServer server;
            say(server.Listen(mv::SingleInstanceSocketPath(), timeout) ? "listening"
                                                                       : "not-listening");
            return 4;
        }
        }
    }
    return 1;
}
