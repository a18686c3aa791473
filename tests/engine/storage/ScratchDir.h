/*
 * Gives storage tests a private place on disk and raw byte access to files, so they can plant or
 * inspect contents without the engine's own storage code.
 */
#pragma once
// A fresh directory per test, removed afterwards, and a log whose lines the test can read.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdlib.h>
#include <string>

namespace storage_test {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = testing::TempDir() + "talent-storage-XXXXXX";
        // mkdtemp fills in the X's in place; path_ stays empty on failure.
        if (mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "cannot make a scratch directory from " << pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the directory while the other still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct CapturedLog {
    // Both members are initialized before this body runs, so sink is already set.
    CapturedLog() { log.AddSink(sink); }
    engine::Log log;
    std::shared_ptr<engine::CaptureSink> sink = std::make_shared<engine::CaptureSink>();
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace storage_test
