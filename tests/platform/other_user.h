// Runs a piece of a test as another user: the tests run as root, which may write any file and
// follow any link, so what a user may not do is tried in a child process that has switched to
// an unprivileged user id.
#pragma once

#include <functional>
#include <optional>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mv::test {

// Two user ids that own nothing on the machine.
constexpr uid_t kOtherUser = 65534;
constexpr uid_t kThirdUser = 65533;

inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// The body's answer, run as `uid` (and the group of the same number); nothing when the child
// could not switch or did not end normally.
inline std::optional<bool> AsUser(uid_t uid, const std::function<bool()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace mv::test
