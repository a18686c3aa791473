#pragma once
// A data file read in one go, its size asked first: a stream copied into a growing string costs the
// start a page fault for every page of every copy, and the scene and the music are half a megabyte each.
#include <optional>
#include <string>

namespace engine {

// nullopt when the file cannot be opened. A read that fails part way keeps what came before it, as a
// stream copy does (a folder opens, and reads as empty).
std::optional<std::string> ReadWholeFile(const std::string& path);

} // namespace engine
