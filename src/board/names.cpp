/*
 * Draws player names from two word lists and two digits, and recognises names of that form. Both
 * directions use the same lists, so a word taken out makes names already given out fail the check.
 * There are 40 x 40 x 100 = 160,000 names and nothing here looks for repeats, so two players can
 * share one.
 */
#include "board/names.h"

#include <array>
#include <cctype>
#include <string_view>

#include "board/secrets.h"

namespace quillon::board {

namespace {

// Entries must hold no space, since is_made_up_name splits at the spaces.
constexpr std::array<std::string_view, 40> adjectives = {
    "Brave",  "Bouncy", "Breezy",    "Bright", "Calm",   "Cheery", "Clever", "Cosy",   "Daring", "Dashing",
    "Eager",  "Fluffy", "Frisky",    "Gentle", "Giddy",  "Glad",   "Happy",  "Hearty", "Jolly",  "Keen",
    "Kind",   "Lively", "Lucky",     "Merry",  "Mighty", "Nimble", "Perky",  "Plucky", "Quick",  "Quiet",
    "Sleepy", "Snappy", "Sprightly", "Steady", "Sunny",  "Swift",  "Tidy",   "Wiggly", "Witty",  "Zesty"};
constexpr std::array<std::string_view, 40> animals = {
    "Otter",   "Badger", "Beaver", "Bison",  "Camel",  "Cobra",   "Crane", "Dingo",  "Donkey", "Eagle",
    "Ferret",  "Finch",  "Gecko",  "Gibbon", "Goose",  "Hamster", "Hare",  "Heron",  "Hippo",  "Ibis",
    "Koala",   "Lemur",  "Llama",  "Lynx",   "Marmot", "Moose",   "Newt",  "Ocelot", "Panda",  "Parrot",
    "Pelican", "Puffin", "Quokka", "Rabbit", "Seal",   "Sloth",   "Tapir", "Toucan", "Walrus", "Yak"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view word) {
  for (std::string_view entry : list)
    if (entry == word) return true;
  return false;
}

}  // namespace

std::string made_up_name() {
  std::string name(adjectives[random_below(adjectives.size())]);
  name += ' ';
  name += animals[random_below(animals.size())];
  // Two digits always: 7 is written as 07.
  const unsigned digits = random_below(100);
  name += ' ';
  name += static_cast<char>('0' + digits / 10);
  name += static_cast<char>('0' + digits % 10);
  return name;
}

bool is_made_up_name(const std::string& name) {
  const size_t first = name.find(' ');
  const size_t last = name.rfind(' ');
  // Needs two separate spaces and exactly two characters after the last: "Brave Otter 42" has them
  // at 5 and 11, and 11 + 3 is its length of 14. This also keeps the two digit reads below inside
  // the string.
  if (first == std::string::npos || first == last || last + 3 != name.size()) return false;
  const std::string_view text(name);
  return listed(adjectives, text.substr(0, first)) && listed(animals, text.substr(first + 1, last - first - 1)) &&
         std::isdigit(static_cast<unsigned char>(name[last + 1])) &&
         std::isdigit(static_cast<unsigned char>(name[last + 2]));
}

}  // namespace quillon::board
