// The steps that make each picture behind the frames, as the browser's
// workshop runs them between display refreshes: a step that takes long holds
// a refresh up, so the goal is every step short and a picture's steps even.
// Goal: no step over about 0.5 ms here (native code is about 1.5 times
// faster than wasm, and a slow phone four times slower than this machine).
//   bench_picture_steps [count]   the `count` pictures with the longest
//                                 steps (all by default), longest first
//   bench_picture_steps NAME...   each step of these pictures
// Each picture is made from nothing three times and each of its steps is
// counted at its quickest of the three, so that the machine's noise does not
// make a step look long. Figure pictures are those of each character at its
// heaviest. One line a picture: `<name> <longest ms> <mean ms> <steps>`, then
// the longest of all.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "art/pictures.h"

using namespace quillon;

namespace {

constexpr int runs = 3;

struct Steps {
  std::string name;
  std::vector<double> ms;  // each step's quickest run
  double longest() const { return *std::max_element(ms.begin(), ms.end()); }
  double mean() const {
    double sum = 0;
    for (double m : ms) sum += m;
    return sum / double(ms.size());
  }
};

std::vector<double> time_steps(SpriteBank& bank, SpriteId id) {
  std::vector<double> ms;
  auto job = bank.making({id});
  for (bool done = false; !done;) {
    auto start = std::chrono::steady_clock::now();
    done = job();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return ms;
}

// Every group, with each character at its heaviest for the figure pictures.
std::vector<PictureGroup> every_group(const SpriteBank& bank) {
  std::set<std::string> names;
  for (SpriteId id = 0; id < bank.id_limit(); ++id)
    if (bank.exists(id)) names.insert(bank.group(id));
  std::vector<PictureGroup> groups;
  for (const std::string& name : names)
    for (int character = 0; character < 3; ++character) groups.push_back({name, Figure{character, 0}});
  return groups;
}

}  // namespace

int main(int argc, char** argv) {
  size_t count = size_t(-1);
  std::set<std::string> named;
  for (int i = 1; i < argc; ++i) {
    if (std::isdigit(static_cast<unsigned char>(argv[i][0])))
      count = size_t(std::max(1, std::atoi(argv[i])));
    else
      named.insert(argv[i]);
  }
  std::vector<Steps> pictures;
  for (int run = 0; run < runs; ++run) {
    SpriteBank bank;
    declare_all_pictures(bank);
    std::vector<PictureGroup> groups = every_group(bank);
    for (const PictureGroup& group : groups) bank.prefetch(group);
    std::vector<SpriteId> ids = bank.unmade(groups);
    for (size_t i = 0; i < ids.size(); ++i) {
      std::vector<double> ms = time_steps(bank, ids[i]);
      if (run == 0) {
        pictures.push_back({bank.name(ids[i]), ms});
        continue;
      }
      std::vector<double>& kept = pictures[i].ms;
      for (size_t step = 0; step < ms.size() && step < kept.size(); ++step) kept[step] = std::min(kept[step], ms[step]);
    }
  }
  std::sort(pictures.begin(), pictures.end(), [](const Steps& a, const Steps& b) { return a.longest() > b.longest(); });
  if (!named.empty()) {
    for (const Steps& p : pictures) {
      if (!named.count(p.name)) continue;
      std::printf("%s:", p.name.c_str());
      for (double m : p.ms) std::printf(" %.3f", m);
      std::printf(" ms\n");
    }
    return 0;
  }
  std::printf("%-28s %9s %9s %6s\n", "picture", "longest", "mean", "steps");
  for (size_t i = 0; i < pictures.size() && i < count; ++i) {
    const Steps& p = pictures[i];
    std::printf("%-28s %6.3f ms %6.3f ms %6zu\n", p.name.c_str(), p.longest(), p.mean(), p.ms.size());
  }
  double total = 0;
  for (const Steps& p : pictures)
    for (double m : p.ms) total += m;
  std::printf("%zu pictures, longest step %.3f ms, all steps %.1f ms\n", pictures.size(),
              pictures.empty() ? 0.0 : pictures.front().longest(), total);
  return 0;
}
