#pragma once
// A save of a studio that has bought everything, for runs of the whole game outside the tests.
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace bench {

constexpr float kStep = 1.f / 60.f;
constexpr int kFullTeam = 11;  // with every room bought, team and candidates stay below 12

// Scratch files in memory where there is one, so the disk's sync does not blur the game's own cost.
std::filesystem::path ScratchDir(const std::string& name, bool onDisk = false);

// The headless game on the real data, its save and log in `dir`.
app::Options SessionOptions(const std::filesystem::path& dir);

// A first start writes every key; then every purchase key is set to 1, the tutorial is done, the team
// full and the wallet holds a million. Throws std::runtime_error when the game cannot start.
void MakeFullStudioSave(const std::filesystem::path& dir);

// Every key in the save file.
std::vector<std::string> SavedKeys(const std::filesystem::path& save);

} // namespace bench
