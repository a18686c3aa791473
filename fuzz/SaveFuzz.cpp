// Opening a save made of arbitrary bytes: the store either reads it or sets it aside and starts fresh,
// and afterwards it always takes a write and a flush.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Dir() {
    static const fs::path dir = [] {
        const char* base = std::getenv("TMPDIR");
        fs::path d = fs::path(base && *base ? base : "/tmp") / ("ts-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path save = Dir() / "save.db";
    for (const auto& entry : fs::directory_iterator(Dir())) fs::remove_all(entry.path());
    std::ofstream(save, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Log log;
    {
        engine::PreferenceStore store = engine::PreferenceStore::Open(save.string(), &log);
        // Whatever was read must read back as some value of its kind.
        (void)store.GetInt("CurrentCountMoney");
        (void)store.GetFloat("Volume");
        (void)store.GetString("CurrentCountAudience");
        store.SetInt("CountHumanPassedCasting", 7);
        if (!store.Flush()) std::abort();
    }
    engine::PreferenceStore again = engine::PreferenceStore::Open(save.string(), &log);
    if (again.GetInt("CountHumanPassedCasting") != 7) std::abort();
    return 0;
}
