#pragma once
// Balances and revenues are kept in the save as text. They are written in the invariant form and read
// back in either form, so that a change of the device's number culture between runs loses nothing.
#include <string_view>

namespace engine {
class Host;
}

namespace game {

void WriteStoredNumber(engine::Host& host, std::string_view key, double value);
// A negative number reads as 0, with one log line; a text that is no finite number gives the default and
// sets the save aside (it is kept as it was, under another name).
double ReadStoredNumber(engine::Host& host, std::string_view key, std::string_view defaultText);

} // namespace game
