// Where the world board is, from the deployment's `board_url`.
#include <gtest/gtest.h>

#include "platform/runtime/board_client.h"

namespace quillon {
namespace {

// Splits an address into origin and prefix: a path of /quillon/ becomes the prefix /quillon,
// without its last slash. Both http and https are taken; another scheme, a missing host, a space,
// a query or a user part gives no address at all.
TEST(BoardAddress, OnlyPlainHttpAddressesAreTalkedTo) {
  struct Case {
    const char* text;
    bool taken;
    const char* origin;
    const char* prefix;
  };
  const Case cases[] = {
      {"https://board.example", true, "https://board.example", ""},
      {"https://board.example/", true, "https://board.example", ""},
      {"http://127.0.0.1:8080/quillon/", true, "http://127.0.0.1:8080", "/quillon"},
      {"", false, "", ""},
      {"ftp://board.example", false, "", ""},
      {"https://", false, "", ""},
      {"https://bad host", false, "", ""},
      {"https://board.example/a b", false, "", ""},
      {"https://board.example/?q=1", false, "", ""},
      {"https://user@board.example", false, "", ""},
      {"file:///etc/passwd", false, "", ""},
  };
  for (const Case& c : cases) {
    auto address = parse_board_address(c.text);
    EXPECT_EQ(address.has_value(), c.taken) << c.text;
    // Origin and prefix are compared only for cases that should be taken, and only once the
    // optional is known to hold a value.
    if (address && c.taken) {
      EXPECT_EQ(address->origin, c.origin);
      EXPECT_EQ(address->prefix, c.prefix);
    }
  }
}

}  // namespace
}  // namespace quillon
