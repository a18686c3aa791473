#pragma once
// The game's sound clips, WAV files under data/Sounds loaded by name on first use and kept.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioOutput.h"

namespace engine {

class Log;

class AudioClips {
public:
    explicit AudioClips(const Log* log = nullptr) : log_(log) {}

    void SetDirectory(std::string directory);
    const std::string& Directory() const { return directory_; }
    // Grows whenever the kept clips are let go of (a new folder): a clip found before may be gone.
    int Generation() const { return generation_; }

    // Null when the clip is missing or unreadable; that writes one log line per clip name, not one per play.
    std::shared_ptr<const ClipData> Get(std::string_view name);

    // The file a clip comes from, for messages.
    std::string PathOf(std::string_view name) const;

private:
    std::shared_ptr<const ClipData> Load(std::string_view name) const;

    const Log* log_;
    std::string directory_;
    int generation_ = 0;
    std::map<std::string, std::shared_ptr<const ClipData>, std::less<>> cache_;  // failures cached as null
};

} // namespace engine
