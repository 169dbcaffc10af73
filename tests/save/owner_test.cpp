// One copy of the game keeps a save file; another on the same file reads it and never
// writes, until the keeper has gone and it takes over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/save/store.h"
#include "temp_folder.h"

namespace quillon {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Stands for one running copy of the game. Two of these live in the same process here, so the lock
// has to tell two stores apart even there; a lock that belongs to the process, like a plain fcntl
// record lock, would let both in.
struct Copy {
  explicit Copy(const std::string& path, SaveStore::Writer writer = SaveStore::Writer::caller)
      : store(
            std::make_unique<FileSaveBackend>(path), [this](const std::string& line) { log.push_back(line); }, writer) {
    store.set_notice_listener([this](const std::string& sentence) { told.push_back(sentence); });
  }
  // The flush lets a writer thread finish, so a test may read the file right after this returns.
  void write_once(const std::string& section, const std::string& key, double value) {
    store.open();
    store.write(section, key, value);
    store.close();
    store.flush();
  }

  // Declared before the store, since its callbacks push into both vectors.
  std::vector<std::string> log, told;
  SaveStore store;
};

// The sentence names the folder, not the save file, and the tests compare it word for word.
std::string held_by_another(const TempFolder& folder) {
  return "another copy of the game is using " + folder.path() + "; this one plays without saving";
}

TEST(SaveOwner, TheFirstCopyKeepsTheSaveAndTheSecondNeverWritesIt) {
  for (SaveStore::Writer writer : {SaveStore::Writer::caller, SaveStore::Writer::thread}) {
    TempFolder folder;
    const std::string path = folder / "quillon.ini";
    write_file(path, "[sec1]\ncoins=40\n");
    Copy first(path, writer);
    // The first copy is built and asked before the second exists, so there is no race for the
    // save.
    EXPECT_TRUE(first.store.owns_save());
    Copy second(path, writer);
    EXPECT_FALSE(second.store.owns_save());
    EXPECT_TRUE(first.told.empty());
    // The listener gets the bare sentence, while the log line has "save: " in front of it.
    EXPECT_EQ(second.told, std::vector<std::string>{held_by_another(folder)});
    EXPECT_EQ(second.log, std::vector<std::string>{"save: " + held_by_another(folder)});
    EXPECT_EQ(second.store.problem(), held_by_another(folder));

    // It reads what the keeper stored, and plays on in memory.
    EXPECT_EQ(second.store.read("sec1", "coins", 0), 40);
    first.write_once("sec1", "coins", 55);
    // The values 1000, 1001 and 1002 stay in this copy's memory, while the file keeps the 55 that
    // the first copy stored.
    for (int i = 0; i < 3; ++i) second.write_once("sec1", "coins", 1000 + i);
    EXPECT_EQ(second.store.read("sec1", "coins", 0), 1002);
    EXPECT_EQ(second.store.stores(), 0);
    EXPECT_EQ(read_file(path), "[sec1]\ncoins=55\n");
    EXPECT_EQ(second.told.size(), 1u) << "said once";
    EXPECT_EQ(second.log.size(), 1u);
    EXPECT_TRUE(first.store.problem().empty());
  }
}

TEST(SaveOwner, ASecondCopyLeavesTheKeepersTemporaryFileAlone) {
  TempFolder folder;
  const std::string path = folder / "quillon.ini";
  write_file(path, "[sec1]\ncoins=40\n");
  Copy first(path);
  // Brings about the keeper's first load, which removes a stale temporary file. The half-written
  // one has to be made after that, or the keeper itself would delete it.
  first.store.read("sec1", "coins", 0);
  // The keeper is halfway through a store.
  write_file(folder / "quillon.ini.tmp", "[sec1]\ncoins=5");
  Copy second(path);
  EXPECT_EQ(second.store.read("sec1", "coins", 0), 40);
  EXPECT_EQ(read_file(folder / "quillon.ini.tmp"), "[sec1]\ncoins=5");
}

TEST(SaveOwner, ATakeOverWaitsForTheKeeperToGoAndReadsTheFileAgain) {
  TempFolder folder;
  const std::string path = folder / "quillon.ini";
  // Held by pointer so that the keeper can be ended in the middle of the test.
  auto first = std::make_unique<Copy>(path);
  first->write_once("sec1", "coins", 40);
  Copy second(path);
  // Both values live only in the second copy's memory and must be gone after it takes over.
  second.write_once("sec1", "coins", 999);
  second.write_once("items", "vip", 1);
  EXPECT_FALSE(second.store.take_over()) << "the keeper still runs";
  // Neither the 999 in memory nor the earlier 40 can pass for this value, so reading 70 later
  // proves a fresh load.
  first->write_once("sec1", "coins", 70);

  // Destroying the store stands for the keeper quitting, and it frees the save.
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(folder / "quillon.ini.lock")) << "a keeper that quits leaves no lock file";
  second.store.open();
  EXPECT_FALSE(second.store.take_over()) << "never inside an open";
  second.store.close();
  EXPECT_TRUE(second.store.take_over());
  EXPECT_FALSE(second.store.take_over()) << "once";
  EXPECT_TRUE(second.store.owns_save());
  EXPECT_TRUE(second.store.problem().empty());
  EXPECT_EQ(second.told.back(),
            "the other copy of the game has quit: this one read " + path + " again and saves from now on");
  EXPECT_EQ(second.store.read("sec1", "coins", 0), 70) << "what the keeper stored last";
  EXPECT_EQ(second.store.read("items", "vip", 0), 0) << "what this copy played unsaved is gone";
  EXPECT_EQ(read_file(path), "[sec1]\ncoins=70\n") << "reading again writes nothing";
  // The first write after taking over reaches the disk, where this copy's earlier ones did not.
  second.write_once("sec1", "coins", 75);
  EXPECT_EQ(read_file(path), "[sec1]\ncoins=75\n");

  // A newcomer is turned away, so taking over must have claimed the save anew and not just changed
  // a flag in the second copy.
  Copy third(path);
  EXPECT_FALSE(third.store.owns_save()) << "the copy that took over keeps the save";
}

TEST(SaveOwner, AFolderNotMadeYetIsClaimedOnceAStoreHasMadeIt) {
  TempFolder folder;
  const std::string path = folder / "new/quillon.ini";
  Copy first(path);
  // There is no folder to hold a lock file yet, and that counts as owning the save.
  EXPECT_TRUE(first.store.owns_save());
  EXPECT_FALSE(std::filesystem::exists(folder / "new")) << "asking makes nothing";
  // This store makes the folder, after which the save can be claimed; the second copy below is
  // then refused and its 3 never reaches the file.
  first.write_once("sec1", "coins", 1);
  first.write_once("sec1", "coins", 2);
  Copy second(path);
  EXPECT_FALSE(second.store.owns_save());
  second.write_once("sec1", "coins", 3);
  EXPECT_EQ(read_file(path), "[sec1]\ncoins=2\n");
}

TEST(SaveOwner, WhereNoLockCanBeMadeThereIsNothingToGuard) {
  TempFolder folder;
  write_file(folder / "plain", "x");
  // A folder that is a file: no lock, and the store says why it cannot save as before.
  Copy copy(folder / "plain/quillon.ini");
  // A lock that cannot be made does not count as held by another copy, so the problem reported is
  // the folder's own.
  EXPECT_TRUE(copy.store.owns_save());
  copy.write_once("sec1", "coins", 1);
  EXPECT_EQ(copy.store.problem(), folder / "plain" + " is not a folder");
  // A failed store is not announced through the notice listener, which here would speak only of
  // another copy.
  EXPECT_TRUE(copy.told.empty());
}

}  // namespace
}  // namespace quillon
