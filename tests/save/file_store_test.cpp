#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/save/store.h"
#include "temp_folder.h"

namespace quillon {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

struct FileStore {
    explicit FileStore(const std::string& path)
        : store(std::make_unique<FileSaveBackend>(path), [this](const std::string& line) { log.push_back(line); }) {}
    void write_once(const std::string& section, const std::string& key, double value) {
        store.open();
        store.write(section, key, value);
        store.close();
    }

    std::vector<std::string> log;
    SaveStore store;
};

struct stat stat_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

TEST(FileSaveStore, MissingFileIsANewGameAndReadingCreatesNoFile) {
    TempFolder folder;
    FileStore file(folder / "quillon.ini");
    file.store.open();
    EXPECT_EQ(file.store.read("sec1", "energy", 6), 6);
    file.store.close();
    EXPECT_FALSE(std::filesystem::exists(folder / "quillon.ini"));
    EXPECT_TRUE(file.log.empty());
}

TEST(FileSaveStore, FirstCloseAfterAWriteStoresTheWholeDocument) {
    TempFolder folder;
    write_file(folder / "quillon.ini", "[sec1]\r\ncoins = 40\r\n");
    FileStore file(folder / "quillon.ini");
    file.store.open();
    file.store.write("daily", "time", 20445.123456789);
    file.store.close();
    EXPECT_EQ(file.store.stores(), 1);
    EXPECT_EQ(read_file(folder / "quillon.ini"), "[sec1]\ncoins=40\n\n[daily]\ntime=20445.123456789\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "quillon.ini.tmp"));

    FileStore again(folder / "quillon.ini");
    EXPECT_EQ(again.store.read("daily", "time", 0), 20445.123456789);
}

TEST(FileSaveStore, CloseWithoutAChangeLeavesTheFileAlone) {
    TempFolder folder;
    const std::string path = folder / "quillon.ini";
    FileStore file(path);
    file.write_once("sec1", "coins", 40);
    struct stat before = stat_of(path);

    file.store.open();
    file.store.read("sec1", "coins", 0);
    file.store.write("sec1", "coins", 40);
    file.store.close();
    file.write_once("sec1", "coins", 40);

    struct stat after = stat_of(path);
    EXPECT_EQ(file.store.stores(), 1);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    file.write_once("sec1", "coins", 41);
    EXPECT_EQ(file.store.stores(), 2);
    EXPECT_NE(stat_of(path).st_ino, before.st_ino) << "a store replaces the file, never rewrites it in place";
}

// Each layout makes every store fail, even for root.
struct Unwritable {
    const char* label;
    std::function<std::string(const TempFolder&)> make;  // returns the save path
    const char* reason;
};

const std::vector<Unwritable>& unwritable_layouts() {
    static const std::vector<Unwritable> layouts = {
        {"folder is a regular file",
         [](const TempFolder& folder) {
             write_file(folder / "plain", "");
             return folder / "plain/quillon.ini";
         },
         "Not a directory"},
        {"folder does not exist", [](const TempFolder& folder) { return folder / "gone/quillon.ini"; },
         "No such file or directory"},
        {"save path is a folder",
         [](const TempFolder& folder) {
             std::filesystem::create_directory(folder / "quillon.ini");
             return folder / "quillon.ini";
         },
         "rename: Is a directory"},
        {"temporary name is a folder",
         [](const TempFolder& folder) {
             write_file(folder / "quillon.ini", "[sec1]\ncoins=5\n");
             std::filesystem::create_directory(folder / "quillon.ini.tmp");
             return folder / "quillon.ini";
         },
         "Is a directory"},
    };
    return layouts;
}

void expect_kept_in_memory(const std::string& path, const char* label, const char* reason) {
    std::optional<std::string> old_text;
    if (std::filesystem::is_regular_file(path)) old_text = read_file(path);
    FileStore file(path);
    for (int coins = 1; coins <= 3; ++coins) file.write_once("sec1", "coins", coins);
    EXPECT_EQ(file.store.read("sec1", "coins", 0), 3) << label;
    EXPECT_EQ(file.store.stores(), 0) << label;
    ASSERT_EQ(file.log.size(), 1u) << label;
    EXPECT_NE(file.log[0].find("save: cannot write " + path), std::string::npos) << file.log[0];
    EXPECT_NE(file.log[0].find(reason), std::string::npos) << file.log[0];
    EXPECT_NE(file.log[0].find("; progress is kept in memory only"), std::string::npos) << file.log[0];
    if (old_text) {
        EXPECT_EQ(read_file(path), *old_text) << label;
    }
}

TEST(FileSaveStore, UnwritablePlacesKeepProgressInMemoryAndLogOnce) {
    for (const Unwritable& layout : unwritable_layouts()) {
        TempFolder folder;
        expect_kept_in_memory(layout.make(folder), layout.label, layout.reason);
    }
}

TEST(FileSaveStore, ReadOnlyFolderKeepsProgressInMemoryAndLogsOnce) {
    TempFolder folder;
    write_file(folder / "quillon.ini", "[sec1]\ncoins=5\n");
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    if (::access(folder.path().c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write anywhere";
    expect_kept_in_memory(folder / "quillon.ini", "read-only folder", "Permission denied");
}

TEST(FileSaveStore, UnreadableOrOddFilesAreANewGame) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.ini");
    FileSaveBackend folder_backend(folder / "folder.ini");
    EXPECT_EQ(folder_backend.load().value_or(""), "");
    FileSaveBackend missing(folder / "missing.ini");
    EXPECT_FALSE(missing.load());
    EXPECT_EQ(missing.describe(), folder / "missing.ini");
}

// Sets environment variables for one test and puts the old ones back.
class Environment {
public:
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DefaultSaveDir, FollowsTheDataHomeAndCreatesTheFolder) {
    TempFolder folder;
    const std::string data = folder / "data";
    const std::string home = folder / "home";
    const std::string file = folder / "file";
    write_file(file, "");
    struct Case {
        const char* label;
        const char* data_home;
        const char* home;
        std::string expected;
        bool created;
    };
    const Case cases[] = {
        {"data home set", data.c_str(), home.c_str(), data + "/quillon", true},
        {"data home empty", "", home.c_str(), home + "/.local/share/quillon", true},
        {"data home relative", "relative/data", home.c_str(), home + "/.local/share/quillon", true},
        {"data home unset", nullptr, home.c_str(), home + "/.local/share/quillon", true},
        {"home under a file", nullptr, file.c_str(), file + "/.local/share/quillon", false},
        {"nothing set", nullptr, nullptr, "", false},
    };
    for (const Case& c : cases) {
        Environment environment;
        environment.set("XDG_DATA_HOME", c.data_home);
        environment.set("HOME", c.home);
        EXPECT_EQ(default_save_dir(), c.expected) << c.label;
        if (!c.expected.empty()) {
            EXPECT_EQ(std::filesystem::is_directory(c.expected), c.created) << c.label;
        }
    }
}

}  // namespace
}  // namespace quillon
