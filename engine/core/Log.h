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

class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(std::string_view line) override;

private:
    std::FILE* file_ = nullptr;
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
