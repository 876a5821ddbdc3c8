#include "app/core/command_line.h"

#include <filesystem>
#include <system_error>

namespace mv {

namespace {
std::string& TailStore() {
    static std::string tail;
    return tail;
}
} // namespace

std::string GetCmdLineArgs(std::string_view line) {
    if (!line.empty() && line.front() == '"') {
        const size_t close = line.find('"', 1);
        line.remove_prefix(close == std::string_view::npos ? 1 : close + 1);
    }
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {};
    line.remove_prefix(blank + 1);
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(line.substr(first));
}

std::string GetCmdLineArgs() {
    return TailStore();
}

std::string TailOfArguments(const std::vector<std::string>& args) {
    std::string tail;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) tail += ' ';
        tail += args[i];
    }
    return tail;
}

std::vector<std::string> AbsoluteFileArguments(std::vector<std::string> args) {
    namespace fs = std::filesystem;
    for (std::string& arg : args) {
        std::error_code ec;
        const fs::path path(arg);
        if (arg.empty() || path.is_absolute() || !fs::is_regular_file(path, ec)) continue;
        const fs::path absolute = fs::absolute(path, ec);
        if (!ec) arg = absolute.lexically_normal().string();
    }
    return args;
}

void SetProcessArguments(const std::vector<std::string>& args) {
    TailStore() = TailOfArguments(args);
}

void SetProcessCommandLine(std::string_view commandLine) {
    TailStore() = GetCmdLineArgs(commandLine);
}

} // namespace mv
