#pragma once
// The host log: one plain line per message, without levels, fanned out to sinks.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view line) = 0;
};

// Keeps every line in memory; tests read it back.
class CaptureSink : public LogSink {
public:
    void Write(std::string_view line) override { lines.emplace_back(line); }
    bool Contains(std::string_view text) const;
    std::vector<std::string> lines;
};

class StderrSink : public LogSink {
public:
    void Write(std::string_view line) override;
};

// A log file of one run. A line the same as the one before is not written again: the next different
// line is preceded by one saying how many times it came. Past `capBytes` the file takes one last line
// saying that the rest is left out. A write that fails (a full disk, a file-size limit) ends the file's
// writes quietly; the game goes on.
class FileSink : public LogSink {
public:
    static constexpr std::size_t kDefaultCap = 4u << 20;

    // Makes room for a new run's file at `path`: the last one becomes `path.1`, `path.1` becomes `path.2`
    // and so on; the file past `keep` goes. Quietly does what it can.
    static void Rotate(const std::string& path, int keep = 3);

    explicit FileSink(const std::string& path, std::size_t capBytes = kDefaultCap);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(std::string_view line) override;

private:
    void Emit(std::string_view line);
    void SayRepeats();

    std::FILE* file_ = nullptr;
    std::size_t cap_;
    std::size_t written_ = 0;
    bool full_ = false;
    std::string last_;
    long repeats_ = 0;
};

class Log {
public:
    void AddSink(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }
    void ClearSinks() { sinks_.clear(); }
    void Write(std::string_view line) const;

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

} // namespace engine
