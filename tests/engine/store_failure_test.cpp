// The store on a disk that is full or read-only: the player's file is never moved aside or
// emptied, the stored values stay readable, and a save that cannot be written says so.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/log.h"
#include "engine/store.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool anything_moved_aside(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

fs::path unique_dir(const char* what) {
    static std::atomic<int> counter{0};
    const fs::path d = fs::temp_directory_path() /
                       ("separ-store-" + std::string(what) + "-" + std::to_string(getpid()) + "-" +
                        std::to_string(counter++));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A player's store with coins and a stage opened, closed cleanly.
void make_players_store(const fs::path& file) {
    auto store = Store::open(file);
    ASSERT_TRUE(store->warning().empty()) << store->warning();
    store->set_int("Coins", 4200);
    store->set_string("stage2", "UnLocked");
    ASSERT_TRUE(store->save());
}

void expect_players_values(const Store& store) {
    EXPECT_EQ(store.get_int("Coins"), 4200);
    EXPECT_EQ(store.get_string("stage2"), "UnLocked");
}

// A tiny filesystem of its own (tmpfs), so that filling it fills nothing else.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        mount_point_ = unique_dir("full");
        if (geteuid() != 0 || mount("separ-test", mount_point_.c_str(), "tmpfs", 0, "size=512k") != 0)
            GTEST_SKIP() << "a tiny filesystem needs root and the right to mount (tmpfs): " << std::strerror(errno);
        mounted_ = true;
        data_ = mount_point_ / "separ";
        file_ = data_ / "settings.db";
        fs::create_directories(data_);
    }
    void TearDown() override {
        if (mounted_) umount2(mount_point_.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(mount_point_, ec);
    }
    // Writes a filler file until the filesystem has no room left.
    void fill() {
        std::ofstream out(mount_point_ / "filler", std::ios::binary | std::ios::app);
        const std::string block(4096, 'f');
        while (out.write(block.data(), block.size())) out.flush();
    }
    void free_space() { fs::remove(mount_point_ / "filler"); }

    fs::path mount_point_;
    fs::path data_, file_;
    bool mounted_ = false;
};

TEST_F(FullDisk, AtStartKeepsTheFileAndItsValues) {
    make_players_store(file_);
    fill();
    {
        LogCapture cap;
        auto store = Store::open(file_);
        expect_players_values(*store);
        store->set_int("Coins", 10);  // may or may not reach the file; never loses the rest
        store->save();
    }
    EXPECT_FALSE(anything_moved_aside(data_));
    free_space();
    auto store = Store::open(file_);
    EXPECT_TRUE(store->warning().empty()) << store->warning();
    EXPECT_EQ(store->get_string("stage2"), "UnLocked");
    EXPECT_TRUE(store->get_int("Coins") == 4200 || store->get_int("Coins") == 10) << store->get_int("Coins");
}

TEST_F(FullDisk, AFailedCreationLeavesNoEmptyFile) {
    fill();
    LogCapture cap;
    {
        auto store = Store::open(file_);
        EXPECT_NE(store->warning().find("cannot create"), std::string::npos) << store->warning();
        EXPECT_NE(store->warning().find("will not be kept"), std::string::npos) << store->warning();
        store->set_int("Coins", 1);
        EXPECT_EQ(store->get_int("Coins"), 1);
    }
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(anything_moved_aside(data_));
    // With room again, the next start makes the store as on a first run.
    free_space();
    auto store = Store::open(file_);
    EXPECT_TRUE(store->warning().empty()) << store->warning();
}

TEST_F(FullDisk, ASaveThatCannotBeWrittenSaysSoAndLosesNothingStored) {
    make_players_store(file_);
    auto store = Store::open(file_);
    ASSERT_TRUE(store->warning().empty()) << store->warning();
    fill();
    LogCapture cap;
    for (int i = 0; i < 40; ++i) store->set_string("big" + std::to_string(i), std::string(4000, 'x'));
    store->commit_frame();
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(cap.contains("could not commit")) << ::testing::PrintToString(cap.lines);
    expect_players_values(*store);
    // The writes are kept and go out once there is room.
    free_space();
    EXPECT_TRUE(store->save()) << ::testing::PrintToString(cap.lines);
    store.reset();
    auto again = Store::open(file_);
    expect_players_values(*again);
    EXPECT_TRUE(again->get_string("big39") == std::string(4000, 'x'));
}

// Runs `check` as an ordinary user, for whom file modes hold (root ignores them); it
// returns what went wrong, or "" when all is well.
std::string as_ordinary_user(const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_fds[0]);
        std::string result = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot become user 65534";
        if (write(pipe_fds[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(pipe_fds[1]);
    std::string result;
    char buf[512];
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) result.append(buf, static_cast<size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the check crashed";
}

// What the game sees of a store it may read but not write.
std::string check_read_only(const fs::path& file) {
    LogCapture cap;
    auto store = Store::open(file);
    std::string wrong;
    if (store->get_int("Coins") != 4200 || store->get_string("stage2") != "UnLocked") wrong += "values lost; ";
    if (store->warning().find("will not be kept") == std::string::npos) wrong += "no warning: " + store->warning() + "; ";
    int errors = 0;
    for (const auto& l : cap.lines) errors += l.rfind("error: store:", 0) == 0;
    if (errors != 1) wrong += "said " + std::to_string(errors) + " times; ";
    store->set_int("Coins", 1);  // the game goes on
    if (store->get_int("Coins") != 1 || !store->save()) wrong += "cannot play on; ";
    return wrong;
}

class ReadOnly : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadOnly, RunsWithTheStoredValuesAndKeepsTheFile) {
    const bool file_read_only = std::string(GetParam()) == "file";
    const fs::path dir = unique_dir("ro");
    const fs::path file = dir / "settings.db";
    make_players_store(file);
    const std::string before = read_bytes(file);
    if (file_read_only) {
        fs::permissions(dir, fs::perms::all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    } else {
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(file, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
        if (geteuid() != 0) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_EQ(as_ordinary_user([&] { return check_read_only(file); }), "");
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_bytes(file), before);
    EXPECT_FALSE(anything_moved_aside(dir));
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(FileOrFolder, ReadOnly, ::testing::Values("file", "folder"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace engine
