#pragma once
// The data checker: loads every table and the scene with the game's own loaders and lists every fault
// a designer has to fix, each naming the file, the row or object, and the field.
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

// Every fault found in the data folder `dataDir` and its scene `sceneName`; empty when the data is sound.
std::vector<std::string> CheckData(const std::string& dataDir, const std::string& sceneName);

// --check-data: prints the faults to stderr (or one line saying all is well to stdout) and gives the exit
// code: 0 when the data is sound, 3 when it is not.
int RunDataCheck(const Options& options);

} // namespace app
