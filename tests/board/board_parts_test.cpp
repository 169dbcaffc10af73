// The board's small parts: secrets, names, rate limits, the canonical replay.
#include <gtest/gtest.h>

#include <set>

#include "board/canonical.h"
#include "board/names.h"
#include "board/rate_limit.h"
#include "board/secrets.h"

namespace quillon::board {
namespace {

TEST(BoardSecrets, AreRandomHashedAndReadOnlyFromABearerHeader) {
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(random_hex(32).size(), 64u);
  EXPECT_NE(random_hex(32), random_hex(32));
  const std::string secret(64, 'c');
  const std::vector<std::pair<std::string, std::optional<std::string>>> headers = {
      {"Bearer " + secret, secret},
      {"Bearer " + std::string(64, 'C'), secret},
      {"bearer " + secret, std::nullopt},
      {"Bearer  " + secret, std::nullopt},
      {"Bearer " + secret.substr(1) + "g", std::nullopt},
      {"Bearer " + secret + " ", std::nullopt},
      {"Basic " + secret, std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [header, expected] : headers) EXPECT_EQ(bearer_secret(header), expected) << header;
}

TEST(BoardNames, AreAnAdjectiveAnAnimalAndTwoDigitsFromOurLists) {
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    std::string name = made_up_name();
    EXPECT_TRUE(is_made_up_name(name)) << name;
    names.insert(name);
  }
  EXPECT_GT(names.size(), 150u);
  for (const char* name : {"Brave Otter 42", "Zesty Yak 00"}) EXPECT_TRUE(is_made_up_name(name)) << name;
  for (const char* name : {"Brave Otter 4", "Brave Otter 421", "Rude Otter 42", "Brave Human 42", "Brave Otter", ""})
    EXPECT_FALSE(is_made_up_name(name)) << name;
}

TEST(BoardRateLimit, AllowsABurstThenOneAtTheRatePerKey) {
  using namespace std::chrono_literals;
  RateLimit limit(6, 2);  // one every 10 seconds, two at once
  const RateLimit::Clock::time_point start{};
  EXPECT_EQ(limit.take("a", start), 0);
  EXPECT_EQ(limit.take("a", start), 0);
  EXPECT_EQ(limit.take("a", start), 10);
  EXPECT_EQ(limit.take("b", start), 0);
  EXPECT_EQ(limit.take("a", start + 4s), 6);
  EXPECT_EQ(limit.take("a", start + 10s), 0);
  EXPECT_EQ(limit.take("a", start + 10s), 10);
  RateLimit none(0, 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(none.take("a", start), 0);
}

TEST(BoardCanonicalReplay, KeepsTheFieldsAndInputsWrittenOneWay) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Comments, blank lines, CRs and spaces go; the fields and events stay.
      {"# quillon replay\r\n#   seed:  9 \n\n# hello\n 3  press  0 1.5 2 \n4 end\n",
       "# quillon replay\n# seed: 9\n3 press 0 1.5 2\n4 end\n"},
      // Text where a number goes is dropped; a section line stays.
      {"# quillon replay\n# save: [best]\n# save: a = 1e3\n# save: b = x\n# settings: store_details_url = http://x\n",
       "# quillon replay\n# save: [best]\n# save: a=1e3\n"},
      // Without the first line there is no header: every comment goes.
      {"# seed: 9\n# quillon replay\n1 end\n", "1 end\n"},
      // Past the first event only check lines mean anything.
      {"# quillon replay\n1 key up\n# seed: 4\n# check 30 abc  room=4 objects=9\n# check 30\n# check 60 a b!\n61 end\n",
       "# quillon replay\n1 key up\n# check 30 abc room=4 objects=9\n61 end\n"},
      // A line the reader refuses stays for the verifier to refuse.
      {"# quillon replay\nbogus line\n", "# quillon replay\nbogus line\n"},
      {"", ""},
  };
  for (const auto& [text, canonical] : cases) {
    EXPECT_EQ(canonical_replay(text), canonical) << text;
    EXPECT_EQ(canonical_replay(canonical), canonical) << "the canonical form is its own";
  }
}

}  // namespace
}  // namespace quillon::board
