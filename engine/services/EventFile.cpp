/*
 * Builds each event as an ordered JSON object, then appends it to the open file as one line or,
 * with no file open, keeps it in memory. Open, Write and Lines share one mutex, which guards the
 * file handle and the memory list.
 */
#include "engine/services/EventFile.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
// Without a file, a long run keeps only the latest lines.
constexpr std::size_t kMemoryLines = 10000;
} // namespace

std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The whole seconds come from t, so only the remainder is wanted: 1500 ms since the epoch
    // gives 500.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

EventFile::~EventFile() {
    if (file_) std::fclose(file_);
}

bool EventFile::Open(const std::string& path) {
    std::lock_guard lock(mu_);
    // The earlier file is closed first, so after a failed open there is no file and later lines go
    // to memory.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    path_ = file_ ? path : "";
    return file_ != nullptr;
}

void EventFile::Write(const std::string& kind, const std::string& name, std::optional<double> value,
                      const nlohmann::ordered_json& extra) {
    nlohmann::ordered_json line;
    line["time"] = clock ? clock() : UtcTimestamp();
    line["kind"] = kind;
    line["name"] = name;
    line["value"] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    // The default null is not an object and adds nothing. A key equal to one of the four replaces
    // that field's value.
    if (extra.is_object())
        for (const auto& [k, v] : extra.items()) line[k] = v;
    std::lock_guard lock(mu_);
    if (!file_) {
        if (memory_.size() >= kMemoryLines) memory_.erase(memory_.begin());
        memory_.push_back(std::move(line));
        return;
    }
    // Replacement of broken UTF-8 keeps a bad event name from losing the line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::fputs(text.c_str(), file_);
    std::fflush(file_);  // a crash keeps every event so far
}

std::vector<nlohmann::ordered_json> EventFile::Lines() const {
    std::lock_guard lock(mu_);
    return memory_;
}

} // namespace engine
