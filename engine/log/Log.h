#pragma once
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

/// Where log lines go. Messages may carry rich-text tags (<color=...>, <b>, <i>); each sink decides
/// how to show them.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, const std::string& message) = 0;
};

/// The engine log: information, warning and error, fanned out to every sink. Safe from any thread.
class Log {
public:
    static void Info(const std::string& message) { Write(LogLevel::Info, message); }
    static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
    static void Error(const std::string& message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, const std::string& message);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// Replaces every sink (also the default console sink) with the given ones.
    static void SetSinks(std::vector<std::shared_ptr<LogSink>> sinks);

private:
    friend class ScopedLogCapture;
    struct State;
    static State& Shared();
};

/// Rich-text tags removed: "<color=red>x</color>" -> "x".
std::string StripRichText(const std::string& message);
/// Rich-text colour tags turned into ANSI escape sequences, other tags removed.
std::string RichTextToAnsi(const std::string& message);

/// Writes to stderr, with ANSI colours when stderr is a terminal.
class ConsoleLogSink : public LogSink {
public:
    ConsoleLogSink();
    void Write(LogLevel level, const std::string& message) override;

private:
    bool colour;
};

/// Appends plain lines (tags stripped) to a file, flushed after every line.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    bool IsOpen() const { return file != nullptr; }
    void Write(LogLevel level, const std::string& message) override;

private:
    std::FILE* file = nullptr;
};

/// Keeps every line in memory; used by tests to assert on what was logged.
class MemoryLogSink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    void Write(LogLevel level, const std::string& message) override;
    std::vector<Entry> Entries() const;
    /// True when some line of the given level contains the text (tags kept as written).
    bool Contains(const std::string& text) const;
    bool Contains(LogLevel level, const std::string& text) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

/// Installs a memory sink in place of the others for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    MemoryLogSink& Sink() { return *sink; }
    MemoryLogSink* operator->() { return sink.get(); }

private:
    std::shared_ptr<MemoryLogSink> sink;
    std::vector<std::shared_ptr<LogSink>> previous;
};

} // namespace engine
