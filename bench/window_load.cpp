// The real main window, offscreen, opening one large file as the user's load does: the time the
// load takes, how long the window stays without answering (the longest wait between two turns of
// its event loop), and the memory it needs. Each run is its own process, so that the peak it
// reports is the peak of that run alone.
//
//   morvenkal-window-load load FILE      the whole load through the window's LoadFiles
//   morvenkal-window-load stages FILE    the load's stages one by one: read, repair, recognition,
//                                        the editor's filling
//   morvenkal-window-load make FILE MB KIND
//                                        writes a measuring file of MB megabytes (see Make)
//   morvenkal-window-load replace FILE FIND REPLACEMENT
//                                        the file loaded, then Replace All through the replace
//                                        dialog, beside the one-pass core on the same text
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/text_search.h"
#include "app/dialogs/replace_dialog.h"
#include "app/find_replace.h"
#include "app/main_window.h"
#include "bench_data.h"
#include "encodings/cp1251.h"
#include "encodings/unicode.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"
#include "util/safe_file.h"

namespace {

long long StatusField(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return std::stoll(line.substr(length)) * 1024;
    return -1;
}

long long PeakResident() {
    return StatusField("VmHWM:");
}
long long Resident() {
    return StatusField("VmRSS:");
}

// Lets the next PeakResident start from what is resident now.
void ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

double Mb(long long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The longest wait between two turns of the event loop while it runs: a timer that asks to run
// every millisecond notes the gaps.
class Responsiveness : public QObject {
public:
    Responsiveness() {
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            total += now - last > 50'000'000 ? now - last : 0;
            last = now;
        });
    }
    void Start() {
        clock.start();
        last = 0;
        timer.start();
    }
    // The wait still running counts too.
    void Stop() {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        total += now - last > 50'000'000 ? now - last : 0;
        timer.stop();
    }
    double LongestMs() const { return static_cast<double>(longest) / 1e6; }
    double FrozenMs() const { return static_cast<double>(total) / 1e6; }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 total = 0; // the waits above 50 ms, added up
};

std::size_t FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<std::size_t>(in.tellg()) : 0;
}

void PrintPeak(const char* what, std::size_t fileSize, long long before) {
    const long long peak = PeakResident();
    std::printf("%s: peak %.0f MB = %.2fx the file (above the %.0f MB before: %.2fx), resident "
                "after %.0f MB\n",
                what, Mb(peak), static_cast<double>(peak) / static_cast<double>(fileSize),
                Mb(before), static_cast<double>(peak - before) / static_cast<double>(fileSize),
                Mb(Resident()));
}

int Load(mvtest::StartedWindow& window, const std::string& path) {
    const std::size_t size = FileSize(path);
    Responsiveness answer;
    const long long before = Resident();
    ResetPeakResident();
    QElapsedTimer clock;
    // The load runs from the event loop, as the user's command does.
    QTimer::singleShot(0, [&] {
        answer.Start();
        clock.start();
        QTimer::singleShot(0, [&] {
            mvtest::Internals(window).LoadFiles({path}, false);
            const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            QTimer::singleShot(0, [&, ms] {
                answer.Stop();
                std::printf("load of %.1f MB: %.0f ms; the window did not answer for %.0f ms at "
                            "the longest, %.0f ms in all\n",
                            Mb(static_cast<long long>(size)), ms, answer.LongestMs(),
                            answer.FrozenMs());
                PrintPeak("load", size, before);
                QApplication::exit(0);
            });
        });
    });
    return QApplication::exec();
}

template <typename Step> double Timed(Step step) {
    QElapsedTimer clock;
    clock.start();
    step();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

int Stages(mvtest::StartedWindow& window, const std::string& path) {
    mv::TMainMorvenkalForm& form = window.Form();
    std::string data;
    const double read = Timed([&] { data = mv::ReadWholeFile(path).value_or(std::string()); });
    const std::size_t size = data.size();
    std::string text;
    const double repair = Timed([&] { text = mv::RepairLoadedFile(std::move(data), true, {}); });
    const double recognize = Timed([&] {
        form.SharedEngine().ClearStatus();
        form.SharedEngine().RecognizeText(text, form.ReadEngineOptions());
    });
    const double fill = Timed([&] {
        mvtest::Controls(form).Editor->SetText(text);
        QCoreApplication::processEvents();
    });
    std::printf("stages of %.1f MB: read %.0f ms, repair %.0f ms, recognition %.0f ms, the "
                "editor's filling %.0f ms\n",
                Mb(static_cast<long long>(size)), read, repair, recognize, fill);
    std::printf("resident with the text and the editor's document: %.0f MB; with the editor's "
                "alone: ",
                Mb(Resident()));
    std::string().swap(text);
    std::printf("%.0f MB\n", Mb(Resident()));
    return 0;
}

int Replace(mvtest::StartedWindow& window, const std::string& path, const std::string& find,
            const std::string& replacement) {
    mv::TMainMorvenkalForm& form = window.Form();
    mvtest::Controls(form).CheckBox1->setChecked(false); // the text as it is in the file
    mvtest::Internals(form).LoadFiles({path}, false);
    const std::string text = mvtest::Controls(form).Editor->Text();
    const mv::SearchOptions options{true, false, false};
    std::int64_t count = 0;
    const double core =
        Timed([&] { count = mv::ReplaceAllInText(text, find, replacement, options).Count; });
    mv::TReplaceDialog& dialog = *mv::FindReplaceOf(form).ReplaceDlg();
    dialog.FindEdit->setText(mv::FromAnsi(find));
    dialog.ReplaceEdit->setText(mv::FromAnsi(replacement));
    const double inWindow = Timed([&] {
        mv::FindReplaceOf(form).ReplaceDlgReplace(true);
        QCoreApplication::processEvents();
    });
    std::printf("replace all over %.1f MB, %lld replacements: the core %.0f ms, in the window "
                "%.0f ms = %.2fx\n",
                Mb(static_cast<long long>(text.size())), static_cast<long long>(count), core,
                inWindow, inWindow / core);
    // The two trips through the editor that the window adds to the core.
    std::string out;
    const double taken = Timed([&] { out = mvtest::Controls(form).Editor->Text(); });
    const double filled = Timed([&] { mvtest::Controls(form).Editor->SetText(out); });
    std::printf("of which the editor's text out takes %.0f ms and its filling %.0f ms\n", taken,
                filled);
    return 0;
}

} // namespace

// Prose in lines of at most 72 characters, as a text file usually has them.
std::string WrappedProse(std::size_t size) {
    const std::string prose = mv::bench::ProseOfSize(size);
    std::string text;
    text.reserve(size + size / 32);
    std::size_t lineStart = 0;
    std::size_t lastBlank = std::string::npos;
    for (const char c : prose) {
        if (c == '\r' || c == '\n') {
            text += c;
            lineStart = text.size();
            lastBlank = std::string::npos;
            continue;
        }
        text += c;
        if (c == ' ') lastBlank = text.size() - 1;
        if (text.size() - lineStart > 72 && lastBlank != std::string::npos) {
            text.replace(lastBlank, 1, "\r\n");
            lineStart = lastBlank + 2;
            lastBlank = std::string::npos;
        }
    }
    return text;
}

// KIND: "prose" (the benchmarks' Russian prose, a line of about 670 bytes), "lines" (the same in
// lines of at most 72 characters) or a byte value ("0xFF") repeated.
int Make(const std::string& path, std::size_t megabytes, const std::string& kind) {
    const std::size_t size = megabytes << 20;
    std::string text;
    if (kind == "prose")
        text = mv::bench::ProseOfSize(size);
    else if (kind == "lines")
        text = WrappedProse(size);
    else
        text.assign(size, static_cast<char>(std::stoi(kind, nullptr, 0)));
    text.resize(size);
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return out ? 0 : 1;
}

int main(int argc, char** argv) {
    const std::vector<std::string> given(argv + 1, argv + argc);
    if (given.size() == 4 && given[0] == "make")
        return Make(given[1], std::stoul(given[2]), given[3]);
    QApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s load|stages FILE | replace FILE FIND REPLACEMENT\n",
                     argv[0]);
        return 2;
    }
    mvtest::StartedWindow window;
    // The size question is answered OK by the window's fixture.
    if (args[0] == "load") return Load(window, args[1]);
    if (args[0] == "stages") return Stages(window, args[1]);
    if (args[0] == "replace" && args.size() == 4)
        return Replace(window, args[1], mv::Utf8ToWin1251(args[2]), mv::Utf8ToWin1251(args[3]));
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
