#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>

#include "platform/save/store.h"
#include "temp_folder.h"

namespace quillon {
namespace {

// The keys of one iteration, spread over sections as the game spreads its own.
constexpr int key_count = 60;

std::string section_of(int key) { return "section" + std::to_string(key % 12); }
std::string name_of(int key) { return std::to_string(key); }

// What the file must hold after iteration n: every key at n plus its own number, so
// that a file mixing two iterations, or missing a key, cannot pass.
std::string expected_text(double iteration) {
  IniDocument document;
  document.set("progress", "iteration", iteration);
  for (int key = 0; key < key_count; ++key) document.set(section_of(key), name_of(key), iteration + key);
  return document.serialize();
}

[[noreturn]] void write_until_killed(const std::string& path, SaveStore::Writer writer) {
  SaveStore store(std::make_unique<FileSaveBackend>(path), {}, writer);
  store.open();
  double iteration = store.read("progress", "iteration", 0);
  store.close();
  for (;;) {
    ++iteration;
    store.open();
    store.write("progress", "iteration", iteration);
    for (int key = 0; key < key_count; ++key) store.write(section_of(key), name_of(key), iteration + key);
    store.close();
  }
}

void kill_writers(SaveStore::Writer writer) {
  testing::TempFolder folder;
  const std::string path = folder / "quillon.ini";
  testing::write_file(path, expected_text(0));

  std::mt19937 random(31);
  std::uniform_int_distribution<int> pause_microseconds(0, 4000);
  double last = 0;
  for (int kill = 0; kill < 200; ++kill) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) write_until_killed(path, writer);
    ::usleep(pause_microseconds(random));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

    const std::string text = testing::read_file(path);
    std::optional<double> iteration = IniDocument::parse(text).get("progress", "iteration");
    ASSERT_TRUE(iteration) << "after kill " << kill << " the file reads:\n" << text;
    ASSERT_EQ(text, expected_text(*iteration)) << "after kill " << kill;
    ASSERT_GE(*iteration, last) << "after kill " << kill << " the file went back in time";
    last = *iteration;
  }
  EXPECT_GT(last, 0) << "no writer ever stored, so the kills proved nothing";
}

TEST(SaveCrash, KilledWriterAlwaysLeavesACompleteOldOrNewFile) { kill_writers(SaveStore::Writer::caller); }

// The same with the game's own writer thread, killed with the game.
TEST(SaveCrash, KilledGameWithAWriterThreadAlwaysLeavesACompleteOldOrNewFile) {
  kill_writers(SaveStore::Writer::thread);
}

}  // namespace
}  // namespace quillon
