#pragma once
// The texts the game shows numbers in (the hub, the play clock, the logs): coin
// balances with thousands commas, the two-digit fields of a clock and plain numbers.
#include <string>

namespace quillon {

// 1234567 reads "1,234,567"; three digits or fewer stay as they are.
std::string string_commas(double number);

// A number below 10 gets a leading "0" ("05"); any other its plain text.
std::string string_prepend(double number);

// The shortest text that reads back as the number: 300 is "300", 2.5 is "2.5".
std::string number_text(double number);

}  // namespace quillon
