#pragma once
// The analytics file of the stand-in SDKs: one JSON line per call, {"time", "kind", "name", "value"}.
// Without a path the lines stay in memory (tests read them there).
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class EventFile {
public:
    EventFile() = default;
    ~EventFile();
    EventFile(const EventFile&) = delete;
    EventFile& operator=(const EventFile&) = delete;

    // Appends to `path` from now on; false when it cannot be opened (the lines then stay in memory).
    bool Open(const std::string& path);
    const std::string& Path() const { return path_; }

    // `extra` adds fields after the four of every line.
    void Write(const std::string& kind, const std::string& name, std::optional<double> value,
               const nlohmann::ordered_json& extra = nullptr);

    // The lines written since the start, when there is no file.
    std::vector<nlohmann::ordered_json> Lines() const;

    // "2026-12-23T04:20:25.123Z" by default; tests fix it.
    std::function<std::string()> clock;

private:
    mutable std::mutex mu_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<nlohmann::ordered_json> memory_;
};

// The current UTC time as ISO 8601 with milliseconds.
std::string UtcTimestamp();

} // namespace engine
