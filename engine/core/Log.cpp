#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

bool CaptureSink::Contains(std::string_view text) const {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void StderrSink::Write(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void Log::Write(std::string_view line) const {
    for (const auto& sink : sinks_) sink->Write(line);
}

} // namespace engine
