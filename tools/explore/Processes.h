// The plumbing of the forked explorer: the game processes that play its branches, the channels between
// them and the coordinating process, and the guards that keep every one of them from outliving it.
//
// Every game process is a child of the coordinator: a snapshot forks its plays as its siblings
// (CLONE_PARENT), so the coordinator reaps each of them and learns how it ended, and each dies with the
// coordinator (PR_SET_PDEATHSIG). All of them are in one process group, which the coordinator ends as a
// whole when it stops.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf::explore {

// Message bytes: integers and strings as the writing program lays them out (every end of a channel runs
// the same program).
class MessageWriter {
public:
    MessageWriter& put(int64_t value);
    MessageWriter& put(std::string_view text);
    MessageWriter& put(const std::vector<std::string>& texts);
    // Raw bytes of trivially copyable records, with their count.
    template <typename T>
    MessageWriter& putRecords(const std::vector<T>& records) {
        put(static_cast<int64_t>(records.size()));
        bytes_.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T));
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads what a MessageWriter wrote; every get fails (false) once the message is shorter than asked.
class MessageReader {
public:
    explicit MessageReader(std::string_view bytes) : bytes_(bytes) {}
    bool get(int64_t& value);
    bool get(std::string& text);
    bool get(std::vector<std::string>& texts);
    template <typename T>
    bool getRecords(std::vector<T>& records) {
        int64_t count = 0;
        if (!get(count) || count < 0 || static_cast<uint64_t>(count) > bytes_.size() / sizeof(T))
            return false;
        records.resize(static_cast<std::size_t>(count));
        return take(records.data(), records.size() * sizeof(T));
    }

private:
    bool take(void* out, std::size_t size);
    std::string_view bytes_;
};

// Sends one message, its length first, and `fd` along with it when it is not -1. False when the peer is
// gone.
bool SendMessage(int channel, std::string_view message, int fd = -1);
// Waits for one whole message; false at the end of the channel.
bool ReceiveMessage(int channel, std::string& message);

// The coordinator's end of a channel: reads what has arrived without waiting and cuts it into messages,
// keeping the descriptors that came along in the order they came.
class Inbox {
public:
    explicit Inbox(int fd) : fd_(fd) {}
    ~Inbox();
    Inbox(const Inbox&) = delete;
    Inbox& operator=(const Inbox&) = delete;
    int fd() const { return fd_; }
    // Reads what is there; false once the other end has closed and everything was read.
    bool read();
    std::optional<std::string> next();
    int takeFd();                          // -1 when none came
    bool ended() const { return ended_; }  // the other end closed: nothing more will come

private:
    int fd_;
    std::string buffer_;
    std::deque<int> fds_;
    bool ended_ = false;
};

// Wakes the coordinator's wait on the signals that end it (SIGINT, SIGTERM, SIGHUP) and on SIGCHLD, for as
// long as it lives; the previous handlers come back afterwards.
class SignalWatch {
public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;
    int fd() const;
    // Reads the signals that arrived; the first one that ends the explorer, 0 while none did.
    int drain();
    // In a game process: the default handlers back and the watch's descriptors closed.
    void forget();
};

// A process may fork its game only while it runs one thread (fork copies the calling thread alone) and
// holds no window, renderer or sound device (their descriptors and GL context would be shared). The
// reason it may not, empty when it may.
std::string WhyNotFork();

// fork() for a game process: the new process is a child of this process's parent, as a sibling. It is
// a copy of this one as fork() makes it, but for the handlers of pthread_atfork, which do not run (the
// process runs one thread, see WhyNotFork, so no lock is held that they would have to release), and for
// the C library's own record of the thread's id, which stays the parent's (abort() and raise() ask the
// kernel instead).
pid_t ForkSibling();
// In a new game process: the group of the game processes is `group` (0: this one starts it), and the
// process dies with the coordinator, which is its parent.
void BecomeGameProcess(pid_t coordinator, pid_t group);

// The proportional share of memory a process holds (its Pss), in bytes; 0 when unknown.
int64_t ProportionalMemory(pid_t pid);

// Measures, on a thread of its own, how much memory the processes given hold together (their Pss), and
// keeps the most: reading a process's Pss walks its page tables, which the coordinator has no time for.
// Start it only once nothing forks this process any more.
class MemorySampler {
public:
    MemorySampler();
    ~MemorySampler();
    MemorySampler(const MemorySampler&) = delete;
    MemorySampler& operator=(const MemorySampler&) = delete;
    void setProcesses(std::vector<pid_t> pids);
    int64_t peak() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Backs the process's large anonymous memory with huge pages where the kernel can, so that a fork copies
// one page table entry for 2 MB instead of 512.
void PreferHugePages();

// Raises the limit of open descriptors to its hard limit: the coordinator holds one channel per live game.
void RaiseDescriptorLimit();

// A readable name of how a process ended ("signal 6 (Aborted)", "exit status 3").
std::string ExitText(int status);

}  // namespace lf::explore
