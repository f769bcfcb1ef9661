/*
 * Supports a program that splits its work over several local processes: it carries framed messages
 * and file descriptors between them over sockets, turns signals into readable bytes, starts and
 * ties down child processes, and measures their memory. A message body is built by MessageWriter,
 * framed with an eight-byte length by SendMessage, and collected either by the blocking
 * ReceiveMessage or by the non-blocking Inbox, before MessageReader takes it apart in the same
 * order. Integers travel in the machine's own byte order, so both ends must run on the same kind
 * of machine. Signal state is process-wide and is inherited across a fork, while the memory
 * sampler works on a thread of its own.
 */
#include "tools/explore/Processes.h"

#include <SDL.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace lf::explore {

MessageWriter& MessageWriter::put(int64_t value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    return *this;
}

// A text is its size as eight bytes and then its raw bytes, so it may hold zero bytes. "abc" takes
// 8 + 3 = 11 bytes.
MessageWriter& MessageWriter::put(std::string_view text) {
    put(static_cast<int64_t>(text.size()));
    bytes_.append(text);
    return *this;
}

MessageWriter& MessageWriter::put(const std::vector<std::string>& texts) {
    put(static_cast<int64_t>(texts.size()));
    for (const std::string& text : texts) put(std::string_view(text));
    return *this;
}

// Checks the size before copying, so a short message makes the read fail with nothing consumed.
bool MessageReader::take(void* out, std::size_t size) {
    if (bytes_.size() < size) return false;
    if (size != 0) std::memcpy(out, bytes_.data(), size);
    bytes_.remove_prefix(size);
    return true;
}

bool MessageReader::get(int64_t& value) {
    return take(&value, sizeof value);
}

// The size comes from the message, so it is checked against the bytes left before it is used. On
// failure the size field may already be consumed, so a reader is of no further use after a false
// result.
bool MessageReader::get(std::string& text) {
    int64_t size = 0;
    if (!get(size) || size < 0 || static_cast<uint64_t>(size) > bytes_.size()) return false;
    text.assign(bytes_.substr(0, static_cast<std::size_t>(size)));
    bytes_.remove_prefix(static_cast<std::size_t>(size));
    return true;
}

bool MessageReader::get(std::vector<std::string>& texts) {
    int64_t count = 0;
    // Each text needs at least its eight-byte size, so a valid count can't exceed the bytes left.
    // This bounds the resize below before any element has been read.
    if (!get(count) || count < 0 || static_cast<uint64_t>(count) > bytes_.size()) return false;
    texts.resize(static_cast<std::size_t>(count));
    for (std::string& text : texts) {
        if (!get(text)) return false;
    }
    return true;
}

namespace {

// A stream socket may accept only part of the data, so this loops until all is sent. MSG_NOSIGNAL
// makes a closed peer show up as a false result instead of a SIGPIPE that would end the process.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Returns false on an error and also when the peer closes before all the bytes have come.
bool ReadAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

// The frame is an eight-byte length and then the body: "hello" goes out as 13 bytes. A negative fd
// means that none is attached. Passing one gives the receiver its own duplicate, so the caller
// still owns and closes the original.
bool SendMessage(int channel, std::string_view message, int fd) {
    const uint64_t length = message.size();
    std::string bytes(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(message);
    if (fd < 0) return WriteAll(channel, bytes.data(), bytes.size());
    // The descriptor goes with the first byte; the rest follows as plain data.
    iovec first{bytes.data(), 1};
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> control{};
    msghdr header{};
    header.msg_iov = &first;
    header.msg_iovlen = 1;
    header.msg_control = control.data();
    header.msg_controllen = control.size();
    cmsghdr* rights = CMSG_FIRSTHDR(&header);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &fd, sizeof fd);
    ssize_t sent = 0;
    do {
        sent = sendmsg(channel, &header, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // One byte was offered, so success is exactly 1. The remaining bytes start at offset 1, still
    // inside the length field.
    return sent == 1 && WriteAll(channel, bytes.data() + 1, bytes.size() - 1);
}

// Blocks until the whole frame is in. It uses plain reads, which can't hand over an attached
// descriptor; a channel that carries descriptors needs Inbox.
bool ReceiveMessage(int channel, std::string& message) {
    uint64_t length = 0;
    if (!ReadAll(channel, reinterpret_cast<char*>(&length), sizeof length)) return false;
    message.resize(length);
    return ReadAll(channel, message.data(), message.size());
}

// Descriptors that nobody took with takeFd() still belong to the inbox and are closed along with
// the channel.
Inbox::~Inbox() {
    for (int fd : fds_) close(fd);
    close(fd_);
}

// Drains what the socket holds now, without blocking. True means the channel is still open, false
// that it has ended; complete messages received before the end can still be fetched with next().
bool Inbox::read() {
    while (!ended_) {
        char data[65536];
        iovec part{data, sizeof data};
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int) * 4)> control{};
        msghdr header{};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control.data();
        header.msg_controllen = control.size();
        // MSG_CMSG_CLOEXEC marks received descriptors close-on-exec at once, so a program started
        // meanwhile can't inherit them.
        const ssize_t got = recvmsg(fd_, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
            // One control message may carry several descriptors; its length without the header,
            // divided by the size of an int, gives their number.
            const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t i = 0; i < count; ++i) {
                int fd = -1;
                std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                fds_.push_back(fd);
            }
        }
        if (got <= 0) {
            ended_ = true;
            break;
        }
        buffer_.append(data, static_cast<std::size_t>(got));
    }
    return false;
}

// Gives the oldest complete message, or nothing while it is still partial, so callers repeat it
// until it is empty. With 10 bytes buffered and a length of 5, only 2 body bytes are there and the
// buffer stays untouched.
std::optional<std::string> Inbox::next() {
    uint64_t length = 0;
    if (buffer_.size() < sizeof length) return std::nullopt;
    std::memcpy(&length, buffer_.data(), sizeof length);
    // Subtracting on the left, after the size check above, avoids the overflow that adding the
    // header size to a huge length could cause.
    if (buffer_.size() - sizeof length < length) return std::nullopt;
    std::string message = buffer_.substr(sizeof length, length);
    buffer_.erase(0, sizeof length + length);
    return message;
}

// Descriptors come out in order of arrival and aren't tied to a message, so the caller must know
// which messages brought one. The caller owns the result; -1 means none is waiting.
int Inbox::takeFd() {
    if (fds_.empty()) return -1;
    const int fd = fds_.front();
    fds_.pop_front();
    return fd;
}

namespace {

constexpr int kWatchedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGCHLD};
int g_signalPipe[2] = {-1, -1};
// Holds the earlier handlers at the same indices as kWatchedSignals, so that the destructor can
// put them back.
struct sigaction g_previous[std::size(kWatchedSignals)];

// Runs in signal context, so it does no more than an async-signal-safe write of the signal number.
// errno is restored because the interrupted code may be about to check it.
extern "C" void OnWatchedSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

SignalWatch::SignalWatch() {
    // Non-blocking on both ends: a full pipe can't hang the handler, and drain() stops once the
    // pipe is empty.
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) g_signalPipe[0] = g_signalPipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnWatchedSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i)
        sigaction(kWatchedSignals[i], &action, &g_previous[i]);
}

SignalWatch::~SignalWatch() {
    // Handlers go back before the pipe closes, or a late signal could write to a closed or reused
    // descriptor.
    for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i)
        sigaction(kWatchedSignals[i], &g_previous[i], nullptr);
    for (int& fd : g_signalPipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

int SignalWatch::fd() const {
    return g_signalPipe[0];
}

// Empties the pipe and returns the first signal that asks for an end, or 0. SIGCHLD merely wakes
// the reader: the bytes SIGCHLD, SIGTERM, SIGINT give SIGTERM.
int SignalWatch::drain() {
    int ending = 0;
    unsigned char bytes[64];
    ssize_t got = 0;
    while ((got = ::read(g_signalPipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (bytes[i] != SIGCHLD && ending == 0) ending = bytes[i];
        }
    }
    return ending;
}

// Meant for a process that inherited the watch through a fork: the pipe is shared with the parent,
// so a signal caught here would otherwise wake the parent's reader. Default actions are set before
// the descriptors close.
void SignalWatch::forget() {
    for (int signal : kWatchedSignals) std::signal(signal, SIG_DFL);
    for (int& fd : g_signalPipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

// An empty result means forking is possible. A fork copies just the calling thread, so locks held
// by others would stay locked in the child. A living MemorySampler counts as a second thread here.
std::string WhyNotFork() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Threads:") && std::stoi(line.substr(8)) != 1)
            return "the process runs " + std::to_string(std::stoi(line.substr(8))) + " threads";
    }
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0)
        return "the process holds a window or a sound device";
    return {};
}

pid_t ForkSibling() {
    // With no new stack the child goes on from the call on a copy of this one, as after fork().
    return static_cast<pid_t>(syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, 0));
}

// Ties the calling process to its direct parent, which coordinator must name: the kernel kills it
// when that parent ends. A group of 0 makes it the leader of a new process group.
void BecomeGameProcess(pid_t coordinator, pid_t group) {
    if (group == 0) setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The coordinator may have ended before the line above took effect.
    if (getppid() != coordinator) _exit(1);
}

// Pss divides each shared page among the processes that map it, so summing it over forked
// processes doesn't count shared memory twice. The file gives kB: 2048 becomes 2097152 bytes. A
// process that is already gone counts as 0.
int64_t ProportionalMemory(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        if (line.starts_with("Pss:")) return std::stoll(line.substr(4)) * 1024;
    }
    return 0;
}

struct MemorySampler::State {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<pid_t> pids;
    bool changed = false;
    bool stop = false;
    int64_t peak = 0;
    std::thread thread;
};

MemorySampler::MemorySampler() : state_(std::make_unique<State>()) {
    // The thread holds a plain pointer to the state, which stays valid because the destructor
    // joins before the state is freed.
    state_->thread = std::thread([state = state_.get()] {
        std::unique_lock lock(state->mutex);
        while (!state->stop) {
            // Measures once per change of the list, not continuously. A change made during a
            // measurement or the pause leaves the flag set, so the next round picks up the newest
            // list.
            state->wake.wait(lock, [&] { return state->stop || state->changed; });
            if (state->stop) break;
            state->changed = false;
            const std::vector<pid_t> pids = state->pids;
            // Reading /proc can be slow, so it runs on a copy of the list with the lock released,
            // and setProcesses() and peak() needn't wait for it.
            lock.unlock();
            const auto started = std::chrono::steady_clock::now();
            int64_t memory = 0;
            for (pid_t pid : pids) memory += ProportionalMemory(pid);
            // At most a twentieth of a core, and no more often than every 50 ms.
            const auto took = std::chrono::steady_clock::now() - started;
            lock.lock();
            state->peak = std::max(state->peak, memory);
            // A measurement of 10 ms is followed by a pause of 190 ms, which is 10 in 200; one of
            // 1 ms gets the minimum of 50 ms. Only a stop cuts the pause short, not a new list.
            state->wake.wait_for(
                lock, std::max<std::chrono::steady_clock::duration>(19 * took, std::chrono::milliseconds(50)),
                [&] { return state->stop; });
        }
    });
}

MemorySampler::~MemorySampler() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
}

// Replaces the list and returns without measuring. Lists set in quick succession may overwrite
// each other before the thread sees them; the peak carries on across lists.
void MemorySampler::setProcesses(std::vector<pid_t> pids) {
    {
        std::lock_guard lock(state_->mutex);
        state_->pids = std::move(pids);
        state_->changed = true;
    }
    state_->wake.notify_all();
}

int64_t MemorySampler::peak() const {
    std::lock_guard lock(state_->mutex);
    return state_->peak;
}

void PreferHugePages() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, path;
        unsigned long inode = 0;
        fields >> range >> permissions >> offset >> device >> inode >> path;
        // Keeps private writable memory with no file behind it, either unnamed or the heap. Other
        // named regions, such as the stack, are passed over.
        if (permissions != "rw-p" || inode != 0 || (!path.empty() && path != "[heap]")) continue;
        const std::size_t dash = range.find('-');
        const uintptr_t begin = std::stoul(range.substr(0, dash), nullptr, 16);
        const uintptr_t end = std::stoul(range.substr(dash + 1), nullptr, 16);
        constexpr uintptr_t kHuge = 2 << 20;
        // Rounds the start up and the end down to 2 MiB, so only whole huge pages inside the
        // region are touched. 0x1100000 to 0x1700000 becomes 0x1200000 to 0x1600000, two pages; a
        // region without a whole one is skipped below.
        const uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1), to = end & ~(kHuge - 1);
        if (to <= from) continue;
        void* at = reinterpret_cast<void*>(from);
        madvise(at, to - from, MADV_HUGEPAGE);
        // Now, not some time later; kernels before Linux 6.1 refuse it, and the pages stay as they are.
        constexpr int kCollapse = 25;  // MADV_COLLAPSE, which older headers lack
        madvise(at, to - from, kCollapse);
    }
}

// Lifts the soft limit to the hard one, which needs no privilege. If that fails, the old limit
// stays in force.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Expects the status that waitpid() gives for an ended process. A kill reads like "signal 9
// (Killed)", a normal end like "exit status 3".
std::string ExitText(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = strsignal(signal);
        return "signal " + std::to_string(signal) + (name != nullptr ? std::string(" (") + name + ")" : "");
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace lf::explore
