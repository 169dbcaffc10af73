// The board program: `quillon-board verify FILE` replays a play with the game's
// own rules and prints what its results showed, or why it is refused.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/verify.h"

using namespace quillon::board;

namespace {

int usage() {
  std::cerr << "usage: quillon-board verify FILE\n";
  return 2;
}

int verify_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "quillon-board: cannot read " << path << "\n";
    return 2;
  }
  // One byte past the limit is enough to refuse it.
  std::string text(max_replay_bytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) {
    std::cerr << "quillon-board: cannot read " << path << "\n";
    return 2;
  }
  text.resize(static_cast<size_t>(file.gcount()));
  Verdict verdict = verify_replay(text);
  if (!verdict.play) {
    std::cout << "refused: " << verdict.refusal << "\n";
    return 1;
  }
  std::cout << verdict_line(*verdict.play) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "verify") return verify_file(args[1]);
  return usage();
}
