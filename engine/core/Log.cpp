/*
 * Hands each log line to the sinks in the order they were added and, for files, folds repeats and
 * caps the size. A file line passes from Write, which holds back repeats, through SayRepeats,
 * which settles the pending count, to Emit, which counts bytes and ends the writing when the cap
 * or an error is met. Rotate only renames and removes, so it belongs before the new file is
 * opened.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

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

void FileSink::Rotate(const std::string& path, int keep) {
    std::error_code ec;
    auto numbered = [&path](int n) { return path + "." + std::to_string(n); };
    if (keep < 1) {
        std::filesystem::remove(path, ec);
        return;
    }
    std::filesystem::remove(numbered(keep), ec);
    // Highest number first, so no rename lands on a file still to be moved: with keep 3, .2
    // becomes .3, then .1 becomes .2.
    for (int n = keep - 1; n >= 1; --n)
        if (std::filesystem::exists(numbered(n), ec)) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, numbered(1), ec);
}

FileSink::FileSink(const std::string& path, std::size_t capBytes) : file_(std::fopen(path.c_str(), "a")), cap_(capBytes) {
    if (file_) written_ = static_cast<std::size_t>(std::max(0L, std::ftell(file_)));
}

FileSink::~FileSink() {
    if (!file_) return;
    SayRepeats();
    std::fclose(file_);
}

void FileSink::Write(std::string_view line) {
    if (!file_ || full_) return;
    // An empty last_ also stands for no line yet, so empty lines are never folded.
    if (!last_.empty() && line == last_) {
        ++repeats_;
        return;
    }
    SayRepeats();
    last_ = line;
    Emit(line);
}

void FileSink::SayRepeats() {
    if (repeats_ == 0) return;
    const long times = repeats_;
    repeats_ = 0;
    Emit("(the line above came " + std::to_string(times) + " more time" + (times == 1 ? "" : "s") + ")");
}

void FileSink::Emit(std::string_view line) {
    if (!file_ || full_) return;
    // The 1 is the newline: with a cap of 10, a 9-character line still fits an empty file. The
    // closing note itself goes past the cap.
    if (written_ + line.size() + 1 > cap_) {
        full_ = true;
        const std::string size = cap_ % (1u << 20) == 0 ? std::to_string(cap_ >> 20) + " MB" : std::to_string(cap_) + " bytes";
        const std::string note = "Log: this file reached its limit of " + size + "; the lines after this one are left out";
        std::fwrite(note.data(), 1, note.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    written_ += line.size() + 1;
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        // Nothing more reaches this file; the rest of the game does not depend on it.
        std::fclose(file_);
        file_ = nullptr;
    }
}

void Log::Write(std::string_view line) const {
    for (const auto& sink : sinks_) sink->Write(line);
}

} // namespace engine
