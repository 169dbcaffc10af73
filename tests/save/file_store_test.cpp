/*
 * Runs SaveStore over FileSaveBackend on real files and checks the bytes, inodes and messages that
 * come out. Each test works in a TempFolder, puts the save path into some state, goes through
 * open, write and close, then looks at both the store's answers and the folder. A table of hostile
 * folder states goes through one shared check, once per writer mode: make the state, fail three
 * stores, cure it, and expect one store to catch up. The tests that depend on permission bits run
 * their store inside as_plain_user. The last test sets environment variables and checks the folder
 * that default_save_dir picks from them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

// A store on a real file, with its log lines gathered. The callback holds `this`, so an object of
// this type must stay where it was built.
struct FileStore {
  explicit FileStore(const std::string& path)
      : store(std::make_unique<FileSaveBackend>(path), [this](const std::string& line) { log.push_back(line); }) {}
  // One full round. The tests read the file right after this returns, with no flush, so they count
  // on close() having stored by then.
  void write_once(const std::string& section, const std::string& key, double value) {
    store.open();
    store.write(section, key, value);
    store.close();
  }

  // Declared before the store so that it is built first and destroyed last: the store's callback
  // pushes into it.
  std::vector<std::string> log;
  SaveStore store;
};

// A failed stat marks the test as failed but does not stop it; the caller then compares against a
// zeroed struct.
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
  // The log stays empty because a missing file is an ordinary start, not a problem to report.
  EXPECT_TRUE(file.log.empty());
}

TEST(FileSaveStore, FirstCloseAfterAWriteStoresTheWholeDocument) {
  TempFolder folder;
  // The CR LF ends and the spaces around = show that a store rewrites untouched sections too:
  // `coins = 40\r\n` comes out as `coins=40\n`.
  write_file(folder / "quillon.ini", "[sec1]\r\ncoins = 40\r\n");
  FileStore file(folder / "quillon.ini");
  file.store.open();
  file.store.write("daily", "time", 20445.123456789);
  file.store.close();
  EXPECT_EQ(file.store.stores(), 1);
  EXPECT_EQ(read_file(folder / "quillon.ini"), "[sec1]\ncoins=40\n\n[daily]\ntime=20445.123456789\n");
  // New text goes to the temporary name first, so a finished store must leave nothing there.
  EXPECT_FALSE(std::filesystem::exists(folder / "quillon.ini.tmp"));

  // A fresh store has only the file to read from, so an equal double here shows that no digit was
  // lost on the way to disk.
  FileStore again(folder / "quillon.ini");
  EXPECT_EQ(again.store.read("daily", "time", 0), 20445.123456789);
}

TEST(FileSaveStore, CloseWithoutAChangeLeavesTheFileAlone) {
  TempFolder folder;
  const std::string path = folder / "quillon.ini";
  FileStore file(path);
  file.write_once("sec1", "coins", 40);
  // Taken after the first store, so it describes the very file that the following closes must not
  // touch.
  struct stat before = stat_of(path);

  file.store.open();
  file.store.read("sec1", "coins", 0);
  // Writing the value already held is no change, so this close has nothing to store and stores()
  // stays at 1.
  file.store.write("sec1", "coins", 40);
  file.store.close();
  file.write_once("sec1", "coins", 40);

  struct stat after = stat_of(path);
  EXPECT_EQ(file.store.stores(), 1);
  // A replaced file would have another inode, and a rewrite in place would move the time, so both
  // are compared.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  file.write_once("sec1", "coins", 41);
  EXPECT_EQ(file.store.stores(), 2);
  EXPECT_NE(stat_of(path).st_ino, before.st_ino) << "a store replaces the file, never rewrites it in place";
}

// A hostile save folder: each case makes every store fail, even for root, until its
// cause goes away. Progress stays in memory, the store says why once, and what stood
// at the save path is still there as it was.
struct Hostile {
  const char* label;
  // Puts the folder into its bad state before any store exists. It may skip the test where the
  // system cannot produce that state.
  std::function<void(const TempFolder&)> make;
  std::string save;    // the save path, under the folder
  // A pattern for matches(), so it may be just a part of the text and may hold a `*`.
  const char* reason;  // what problem() says, after the folder's path
  // Undoes what make did. With an empty function here, check_hostile would leave out the recovery
  // half.
  std::function<void(const TempFolder&)> cure;
};

// Reads the inode's flag word, changes one bit and writes it back, so the other flags survive.
// Returns false if the path cannot be opened or either ioctl fails, as happens without the needed
// privilege or on a file system without such flags; the cases then skip.
bool set_immutable(const std::string& path, bool on) {
  // Opening read-only works for a folder as well, which the immutable folder case needs.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  // Testing done first matters: after a failed read, flags holds no real flag word, and writing it
  // would clear bits the file had.
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

// Built on first use and shared by both writer modes. The lambdas keep no state of their own and
// work on the folder they are given, so one case can run in several folders.
const std::vector<Hostile>& hostile_cases() {
  static const std::vector<Hostile> cases = {
      {"the save folder is a regular file", [](const TempFolder& f) { write_file(f / "plain", "x"); },
       "plain/quillon.ini", "/plain is not a folder",
       [](const TempFolder& f) { std::filesystem::remove(f / "plain"); }},
      {"the save path is a folder", [](const TempFolder& f) { std::filesystem::create_directory(f / "quillon.ini"); },
       "quillon.ini", "/quillon.ini is a folder; it is left as it is",
       [](const TempFolder& f) { std::filesystem::remove(f / "quillon.ini"); }},
      {"the temporary name is a folder",
       [](const TempFolder& f) {
         // A good save stands beside the blocked temporary name: it must still say coins=5 after
         // the failed stores, and 13 once cured.
         write_file(f / "quillon.ini", "[sec1]\ncoins=5\n");
         std::filesystem::create_directory(f / "quillon.ini.tmp");
       },
       "quillon.ini", "cannot create *quillon.ini.tmp: Is a directory",
       [](const TempFolder& f) { std::filesystem::remove(f / "quillon.ini.tmp"); }},
      {"the save path is a pipe",
       [](const TempFolder& f) { ASSERT_EQ(::mkfifo((f / "quillon.ini").c_str(), 0644), 0); }, "quillon.ini",
       "/quillon.ini is not a regular file; it is left as it is",
       [](const TempFolder& f) { std::filesystem::remove(f / "quillon.ini"); }},
      {"the temporary name is a pipe",
       [](const TempFolder& f) { ASSERT_EQ(::mkfifo((f / "quillon.ini.tmp").c_str(), 0644), 0); }, "quillon.ini",
       "cannot create *quillon.ini.tmp: No such device or address",
       [](const TempFolder& f) { std::filesystem::remove(f / "quillon.ini.tmp"); }},
      {"the temporary name is a link",
       [](const TempFolder& f) {
         // The target exists, so following the link would succeed. The expected text is that of
         // ELOOP, which open gives here only when told not to follow a final link.
         write_file(f / "elsewhere", "keep me");
         std::filesystem::create_symlink(f / "elsewhere", f / "quillon.ini.tmp");
       },
       "quillon.ini", "cannot create *quillon.ini.tmp: Too many levels of symbolic links",
       [](const TempFolder& f) { std::filesystem::remove(f / "quillon.ini.tmp"); }},
      {"the save file is read-only",
       [](const TempFolder& f) {
         // The kernel lets a rename replace a 0444 file, and root may write to one, so this
         // refusal has to come from the store's own look at the file.
         write_file(f / "quillon.ini", "[sec1]\ncoins=5\n");
         ::chmod((f / "quillon.ini").c_str(), 0444);
       },
       "quillon.ini", "/quillon.ini is read-only",
       [](const TempFolder& f) { ::chmod((f / "quillon.ini").c_str(), 0644); }},
      {"the save file is immutable",
       [](const TempFolder& f) {
         write_file(f / "quillon.ini", "[sec1]\ncoins=5\n");
         // GTEST_SKIP returns from this lambda only; check_hostile asks IsSkipped() to stop as
         // well.
         if (!set_immutable(f / "quillon.ini", true)) GTEST_SKIP() << "no immutable files here";
       },
       "quillon.ini", "cannot replace *quillon.ini: Operation not permitted",
       [](const TempFolder& f) { set_immutable(f / "quillon.ini", false); }},
      {"the save folder is immutable",
       [](const TempFolder& f) {
         // The flag goes on a subfolder, so the test folder itself stays writable. The save is
         // written before the flag is set, since no name can be added afterwards.
         std::filesystem::create_directory(f / "locked");
         write_file(f / "locked/quillon.ini", "[sec1]\ncoins=5\n");
         if (!set_immutable(f / "locked", true)) GTEST_SKIP() << "no immutable folders here";
       },
       "locked/quillon.ini", "cannot create *locked/quillon.ini.tmp: Operation not permitted",
       [](const TempFolder& f) { set_immutable(f / "locked", false); }},
  };
  return cases;
}

// A snapshot of what stands at a path: its kind and, for a file, its text.
std::string what_is_at(const std::string& path) {
  struct stat info {};
  // lstat does not follow a link, so a link at the path is told apart from the file it points to.
  if (::lstat(path.c_str(), &info) != 0) return "nothing";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a pipe";
  if (S_ISLNK(info.st_mode)) return "a link";
  // Folders, pipes and links have returned by now, so read_file never opens a pipe, which could
  // block.
  return "the file " + read_file(path);
}

// Looks for the pattern anywhere in the text. With a `*`, the part before it must occur and the
// part after it must follow: for "cannot create *quillon.ini.tmp: Is a directory" the folder's
// path may stand between the two. Only the first `*` is special.
bool matches(const std::string& text, const std::string& pattern) {
  // `*` stands for the folder's path.
  size_t star = pattern.find('*');
  if (star == std::string::npos) return text.find(pattern) != std::string::npos;
  size_t head = text.find(pattern.substr(0, star));
  return head != std::string::npos && text.find(pattern.substr(star + 1), head) != std::string::npos;
}

// Runs one case from bad state to cure in a folder of its own. The state is made and recorded
// before the store is constructed, so the comparisons at the end show whatever the store itself
// changed.
void check_hostile(const Hostile& hostile, SaveStore::Writer writer) {
  TempFolder folder;
  hostile.make(folder);
  if (::testing::Test::IsSkipped()) return;
  const std::string path = folder / hostile.save;
  const std::string before = what_is_at(path), temporary_before = what_is_at(path + ".tmp");
  std::vector<std::string> log, told;
  // Guards told for the mode with a second thread, where the listener may be called from that
  // thread.
  std::mutex told_mutex;
  // Declared after log, told and the mutex, since its callbacks refer to all three and it must be
  // destroyed before them.
  SaveStore store(
      std::make_unique<FileSaveBackend>(path), [&log](const std::string& line) { log.push_back(line); }, writer);
  store.set_problem_listener([&](const std::string& why) {
    std::lock_guard lock(told_mutex);
    told.push_back(why);
  });
  // Three different values give each close a real change to store, so each round fails anew; still
  // only one message may come out. The flush lets a writer thread finish its attempt before the
  // next round.
  for (int coins = 11; coins <= 13; ++coins) {
    store.open();
    store.write("sec1", "coins", coins);
    store.close();
    store.flush();
  }
  // 13 is the last value written, and with no store done it can only come from memory.
  EXPECT_EQ(store.read("sec1", "coins", 0), 13) << hostile.label;
  EXPECT_EQ(store.stores(), 0) << hostile.label;
  EXPECT_TRUE(matches(store.problem(), hostile.reason)) << hostile.label << ": " << store.problem();
  // The patterns hold at most the end of the path, so this checks that the message names the full
  // folder.
  EXPECT_NE(store.problem().find(folder.path()), std::string::npos) << hostile.label << ": " << store.problem();
  // An assertion that stops here, because the next line reads told[0].
  ASSERT_EQ(told.size(), 1u) << hostile.label;
  EXPECT_EQ(told[0], store.problem());
  ASSERT_EQ(log.size(), 1u) << hostile.label;
  EXPECT_EQ(log[0], "save: progress is not being saved: " + told[0] + "; it is kept in memory");
  EXPECT_EQ(what_is_at(path), before) << hostile.label;
  if (hostile.cure) {
    EXPECT_EQ(what_is_at(path + ".tmp"), temporary_before) << hostile.label;
    hostile.cure(folder);
    // A close with nothing new still owes the disk the progress.
    store.open();
    store.close();
    store.flush();
    // One store catches up for three failed ones: 13 reaches the disk, while 11 and 12 never do.
    EXPECT_EQ(store.stores(), 1) << hostile.label;
    EXPECT_EQ(store.problem(), "") << hostile.label;
    EXPECT_EQ(IniDocument::parse(read_file(path)).get("sec1", "coins"), 13) << hostile.label;
    EXPECT_EQ(log.size(), 1u) << "said once: " << hostile.label;
  }
}

TEST(FileSaveStore, HostileFoldersKeepProgressInMemorySayWhyOnceAndStoreOnceCured) {
  for (const Hostile& hostile : hostile_cases()) {
    for (SaveStore::Writer writer : {SaveStore::Writer::caller, SaveStore::Writer::thread}) {
      SCOPED_TRACE(writer == SaveStore::Writer::thread ? "writer thread" : "caller's thread");
      check_hostile(hostile, writer);
    }
  }
}

TEST(FileSaveStore, AMissingFolderIsMadeWithItsParentsAtTheFirstStore) {
  TempFolder folder;
  const std::string path = folder / "data/quillon/quillon.ini";
  FileStore file(path);
  EXPECT_EQ(file.store.read("sec1", "coins", 0), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "data")) << "reading makes nothing";
  // Both missing levels, data and data/quillon, have to be made before the file can be.
  file.write_once("sec1", "coins", 7);
  EXPECT_EQ(file.store.stores(), 1);
  EXPECT_EQ(read_file(path), "[sec1]\ncoins=7\n");
  EXPECT_TRUE(file.log.empty());
}

TEST(FileSaveStore, AFolderThatCannotBeMadeIsSaid) {
  TempFolder folder;
  // A file stands where a parent folder is needed, so making plain/deeper fails with ENOTDIR. In
  // the hostile table the save's own folder is the file, which gives another message.
  write_file(folder / "plain", "");
  FileStore file(folder / "plain/deeper/quillon.ini");
  file.write_once("sec1", "coins", 7);
  // The slash binds tighter than the plus, so the path is joined before the message is put
  // together.
  EXPECT_EQ(file.store.problem(), "cannot make the folder " + folder / "plain/deeper" + ": Not a directory");
}

TEST(FileSaveStore, AnUnwritableFolderKeepsProgressInMemoryAndSaysSo) {
  TempFolder folder;
  write_file(folder / "quillon.ini", "[sec1]\ncoins=5\n");
  // Without write permission the old save can be read but no temporary file can be created. Root
  // ignores these bits, hence as_plain_user.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  // The body returns a sentence at the first mismatch, and the check on it is made outside.
  std::string complaint = testing::as_plain_user([&folder]() -> std::string {
    std::vector<std::string> log;
    SaveStore store(std::make_unique<FileSaveBackend>(folder / "quillon.ini"),
                    [&log](const std::string& line) { log.push_back(line); });
    store.open();
    store.write("sec1", "coins", 6);
    store.close();
    std::string expected = "cannot create " + folder / "quillon.ini.tmp" + ": Permission denied";
    if (store.problem() != expected) return "the problem reads: " + store.problem();
    if (log.size() != 1) return "said " + std::to_string(log.size()) + " times";
    if (store.read("sec1", "coins", 0) != 6) return "the progress is lost";
    return "";
  });
  EXPECT_EQ(complaint, "");
  EXPECT_EQ(read_file(folder / "quillon.ini"), "[sec1]\ncoins=5\n");
}

TEST(FileSaveStore, AFileThatCannotBeReadIsANewGameAndIsNeverReplaced) {
  TempFolder folder;
  write_file(folder / "quillon.ini", "[sec1]\ncoins=500\n");
  ASSERT_EQ(::chmod((folder / "quillon.ini").c_str(), 0), 0);
  std::string complaint = testing::as_plain_user([&folder]() -> std::string {
    SaveStore store(std::make_unique<FileSaveBackend>(folder / "quillon.ini"));
    // The file holds 500, so getting the default of 0 shows that nothing was read.
    if (store.read("sec1", "coins", 0) != 0) return "the unreadable file was read";
    store.open();
    // A store here would put 1 over a save of 500 that could not be read, which is the loss this
    // test guards against.
    store.write("sec1", "coins", 1);
    store.close();
    std::string expected = "cannot read " + folder / "quillon.ini" + ": Permission denied; it is left as it is";
    if (store.problem() != expected) return "the problem reads: " + store.problem();
    return "";
  });
  EXPECT_EQ(complaint, "");
  ::chmod((folder / "quillon.ini").c_str(), 0644);
  // The mode is put back first so that the test itself can read the file.
  EXPECT_EQ(read_file(folder / "quillon.ini"), "[sec1]\ncoins=500\n");
}

TEST(FileSaveStore, APipeNamedLikeTheSaveFileIsNotWaitedOn) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "quillon.ini").c_str(), 0644), 0);
  // A writer that never writes: a blocking open or read would wait for it forever.
  int holder = ::open((folder / "quillon.ini").c_str(), O_RDWR | O_NONBLOCK);
  // On Linux a pipe opened for both reading and writing opens at once, and holding it makes this
  // test the silent writer.
  ASSERT_GE(holder, 0);
  FileSaveBackend backend(folder / "quillon.ini");
  EXPECT_FALSE(backend.load());
  ::close(holder);
}

TEST(FileSaveStore, TheFirstLoadRemovesOnlyOurOwnStaleTemporaryFile) {
  TempFolder folder;
  write_file(folder / "quillon.ini", "[sec1]\ncoins=5\n");
  // Text cut off in the middle of a key, as an interrupted store would leave it.
  write_file(folder / "quillon.ini.tmp", "[sec1]\ncoi");
  write_file(folder / "quillon.ini.tmp2", "not ours");
  write_file(folder / "other.tmp", "not ours");
  FileStore file(folder / "quillon.ini");
  // The read brings about the first load, and with it the removal of the stale file. The value
  // comes from the real save, not from the cut-off one.
  EXPECT_EQ(file.store.read("sec1", "coins", 0), 5);
  EXPECT_FALSE(std::filesystem::exists(folder / "quillon.ini.tmp"));
  // Matching by prefix would take quillon.ini.tmp2 and matching by ending would take other.tmp;
  // only the exact name may go.
  EXPECT_TRUE(std::filesystem::exists(folder / "quillon.ini.tmp2"));
  EXPECT_TRUE(std::filesystem::exists(folder / "other.tmp"));
  EXPECT_EQ(read_file(folder / "quillon.ini"), "[sec1]\ncoins=5\n");

  TempFolder other;
  // An empty folder is the telling case, since a call like remove() would delete it.
  std::filesystem::create_directory(other / "quillon.ini.tmp");
  FileSaveBackend backend(other / "quillon.ini");
  backend.load();
  EXPECT_TRUE(std::filesystem::is_directory(other / "quillon.ini.tmp")) << "a folder by that name is not ours";
}

TEST(FileSaveStore, UnreadableOrOddFilesAreANewGame) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "folder.ini");
  FileSaveBackend folder_backend(folder / "folder.ini");
  EXPECT_FALSE(folder_backend.load());
  FileSaveBackend missing(folder / "missing.ini");
  EXPECT_FALSE(missing.load());
  EXPECT_EQ(missing.describe(), folder / "missing.ini");
}

// Sets environment variables for one test and puts the old ones back.
class Environment {
 public:
  // A null value unsets the variable. Only the first call for a name records the old value; a
  // second one would record what the first had set.
  void set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // An empty optional means the variable was not set, which is not the same as set to an empty
      // text.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DefaultSaveDir, FollowsTheDataHomeAndLeavesTheFolderToTheFirstStore) {
  TempFolder folder;
  const std::string data = folder / "data";
  const std::string home = folder / "home";
  const std::string file = folder / "file";
  write_file(file, "");
  // The pointers refer to the strings above, which have to outlive the table. Null stands for an
  // unset variable.
  struct Case {
    const char* label;
    const char* data_home;
    const char* home;
    std::string expected;
  };
  // An empty or relative data home is passed over in favour of .local/share under the home. The
  // home need not be usable: one that is a file still gives a path, and failing is left to the
  // store.
  const Case cases[] = {
      {"data home set", data.c_str(), home.c_str(), data + "/quillon"},
      {"data home empty", "", home.c_str(), home + "/.local/share/quillon"},
      {"data home relative", "relative/data", home.c_str(), home + "/.local/share/quillon"},
      {"data home unset", nullptr, home.c_str(), home + "/.local/share/quillon"},
      {"home under a file", nullptr, file.c_str(), file + "/.local/share/quillon"},
      {"nothing set", nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the old variables are back before the next case sets its own.
    Environment environment;
    environment.set("XDG_DATA_HOME", c.data_home);
    environment.set("HOME", c.home);
    EXPECT_EQ(default_save_dir(), c.expected) << c.label;
    if (!c.expected.empty()) {
      EXPECT_FALSE(std::filesystem::exists(c.expected)) << c.label;
    }
  }
}

}  // namespace
}  // namespace quillon
