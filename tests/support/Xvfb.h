// An X server of its own for a test that needs a real X window: Xvfb on the display number it picks
// itself (-displayfd), stopped with the test.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace lf_test {

class Xvfb {
public:
    // Starts Xvfb with one screen of `screen` ("1280x720x24"). Servers starting at the same moment can
    // claim the same display number, and the loser ends; it is started again a few times.
    explicit Xvfb(const std::string& screen) {
        for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) start(screen);
    }
    ~Xvfb() { stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", or empty when no server started.
    const std::string& display() const { return display_; }

private:
    void start(const std::string& screen) {
        stop();
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Once it takes connections Xvfb writes its number and then, in a write of its own, a newline;
        // it dies when that second write finds the pipe closed, so the pipe stays open until the newline.
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        close(fds[0]);
        if (c == '\n' && !number.empty()) display_ = ":" + number;
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        display_.clear();
    }

    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace lf_test
