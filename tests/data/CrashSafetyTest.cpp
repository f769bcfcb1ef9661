// A save killed half-way never destroys the slot: a child process saves the continue slot in a loop,
// alternating between two states, and is killed (SIGKILL) at random moments; after every kill the slot
// reads back as one of the two states, complete, with no damage.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/Log.h"
#include "tests/data/DataTestSupport.h"

#include "engine/core/FileUtils.h"

// Memory-backed when the system has it: a kill is about the process, not the disk, and without the
// disk's sync waits the kills land across every step of a save rather than mostly inside fsync.
class CrashSafetyTest : public DataTest {
protected:
    CrashSafetyTest() {
        if (!fs::is_directory("/dev/shm")) return;
        shm_ = fs::path("/dev/shm") / root_.filename();
        fs::create_directories(shm_);
        lf::FileUtils::getInstance()->setWritablePath(shm_.string() + "/");
    }
    ~CrashSafetyTest() override {
        if (!shm_.empty()) fs::remove_all(shm_);
    }
    fs::path shm_;
};

TEST_F(CrashSafetyTest, AKilledSaveLeavesTheOldOrTheNewSlotNeverATornOne) {
    using Variables = std::map<std::string, std::int32_t>;
    Variables small = {{"item_03", 1}, {"step", 1}};
    Variables large;
    for (int i = 0; i < 400; ++i) large["variable_" + std::to_string(i)] = i * 7 - 300;
    CDataManager* data = CDataManager::getInstance();
    data->m_arrSceneData[5].scene.name = "Small";
    ASSERT_TRUE(data->saveValriable(small, 5));
    ASSERT_TRUE(data->saveScene());

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    for (int kill = 0; kill < 200; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Save forever, alternating the two states, and tell the parent once saving runs.
            ::close(ready[0]);
            for (bool big = kill % 2 == 0;; big = !big) {
                data->m_arrSceneData[5].scene.name = big ? "Large" : "Small";
                data->saveScene();
                data->saveValriable(big ? large : small, 5);
                if (ready[1] >= 0) {
                    (void)!::write(ready[1], "x", 1);
                    ::close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        ::close(ready[1]);
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(delayMicros(random));  // a random moment inside the save loop
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        lf::LogCapture log;
        const Variables slot = data->loadValriable(5);
        ASSERT_TRUE(slot == small || slot == large) << "kill " << kill << ": " << slot.size() << " variables";
        ASSERT_TRUE(data->loadScene()) << "kill " << kill;
        const std::string& name = data->m_arrSceneData[5].scene.name;
        ASSERT_TRUE(name == "Small" || name == "Large") << "kill " << kill << ": " << name;
        ASSERT_EQ(log.count("damaged"), 0);
    }
}
