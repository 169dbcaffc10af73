// The board's own costs beside verifying (which bench/ measures on its own): a
// play stored with its player's best in one synced transaction, a board's top
// rows and a player's rank read from a board of many players, on a SQLite file;
// and the canonical form a replay is kept in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "board/canonical.h"
#include "board/secrets.h"
#include "board/storage.h"

namespace quillon::board {
namespace {

// A play's replay of about the size a minute's play makes.
std::string replay_text(long long serial) {
  std::string text = "# quillon replay\n# simulation: 1\n# start: loader\n# seed: " + std::to_string(serial) +
                     "\n# now: 20445.5\n# save: [sec1]\n# save: coins=40\n";
  for (int frame = 0; frame < 1800; frame += 20) {
    text += std::to_string(frame) + " press 0 320 480\n" + std::to_string(frame + 3) + " release 0\n";
    if (frame % 60 == 0) text += "# check " + std::to_string(frame) + " 0123456789abcdef room=4 objects=12\n";
  }
  return text + "1800 end\n";
}

class Board {
 public:
  explicit Board(int players) {
    folder_ = std::filesystem::temp_directory_path() / ("quillon-bench-board-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    storage = open_storage((folder_ / "board.sqlite").string());
    storage->migrate();
    for (int i = 0; i < players; ++i) add(i, i);
  }
  ~Board() {
    storage.reset();
    std::filesystem::remove_all(folder_);
  }
  void add(int player, long long serial) {
    const std::string id = "player" + std::to_string(player);
    if (player >= players_) {
      storage->add_player(id, sha256_hex(id), "Brave Otter 42", 0);
      players_ = player + 1;
    }
    NewPlay play;
    play.player_id = id;
    // A barbell time: the later a play, the slower, so the last player made ranks last.
    play.play = {1, true, serial, 'A', false, 1800};
    play.order_key = serial;
    play.replay = replay_text(serial);
    play.digest = sha256_hex(play.replay);
    storage->add_play(play);
  }

  std::unique_ptr<Storage> storage;

 private:
  std::filesystem::path folder_;
  int players_ = 0;
};

void BM_StoreAPlay(benchmark::State& state) {
  Board board(1000);
  long long serial = 1000;
  for (auto _ : state) {
    long long next = serial++;
    board.add(static_cast<int>(next % 1000), next);
  }
}
BENCHMARK(BM_StoreAPlay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTheTopTen(benchmark::State& state) {
  Board board(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(board.storage->board(1, false, 1, 10));
}
BENCHMARK(BM_ReadTheTopTen)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The rank counts the rows ahead: its cost grows with the player's place.
void BM_RankOfTheLast(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  Board board(players);
  const std::string last = "player" + std::to_string(players - 1);
  for (auto _ : state) benchmark::DoNotOptimize(board.storage->row_of(1, false, last));
}
BENCHMARK(BM_RankOfTheLast)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CanonicalReplay(benchmark::State& state) {
  const std::string text = replay_text(1);
  for (auto _ : state) benchmark::DoNotOptimize(canonical_replay(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CanonicalReplay)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillon::board

BENCHMARK_MAIN();
