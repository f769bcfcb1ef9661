// The monkey's scratch text: what goes in comes back whole, read or written out as a fatal signal's
// handler writes it, long after its first block has left memory for the scratch file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "player/ScratchText.h"

namespace {

TEST(ScratchText, ReadsAndWritesBackEveryByteAcrossItsBlocks) {
    lf::play::ScratchText text;
    std::string expected;
    for (int frame = 0; expected.size() < 300 * 1024; ++frame) {
        const std::string line = std::to_string(frame) + " touch-move 640 360\n";
        text.append(line);
        expected += line;
    }
    EXPECT_EQ(text.read(), expected);

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::string written;
    // The pipe holds less than the text: a reader takes it while it is written.
    const pid_t writer = fork();
    if (writer == 0) {
        ::close(pipe[0]);
        text.writeTo(pipe[1]);
        _exit(0);
    }
    ::close(pipe[1]);
    char block[4096];
    for (ssize_t n; (n = ::read(pipe[0], block, sizeof block)) > 0;) written.append(block, std::size_t(n));
    ::close(pipe[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_EQ(written, expected);
}

}  // namespace
