/*
 * Passes each message to a shared list of sinks and provides sinks for stderr, a file and memory.
 * The list lives in Log::Shared behind one mutex; Write copies it under the lock and calls the
 * sinks after releasing it. Messages may carry rich-text tags: the console sink turns them into
 * ANSI codes or strips them, the file sink strips them, and the memory sink keeps them.
 * ScopedLogCapture swaps the list for a single memory sink and puts the old one back when it is
 * destroyed.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace engine {

struct Log::State {
    std::mutex mutex;
    // Starts with a console sink, so messages show up before anyone sets up logging.
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleLogSink>()};
};

Log::State& Log::Shared()
{
    // Created on first use, so code that logs during static initialisation finds it ready.
    static State state;
    return state;
}

const char* LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& message)
{
    // The copied pointers keep a sink alive if it is removed meanwhile, and with the lock released
    // a sink may itself call Log. In return, a sink can get a message just after its removal, and
    // calls from several threads at once, so it has to do its own locking.
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(Shared().mutex);
        sinks = Shared().sinks;
    }
    for (auto& sink : sinks) sink->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink)
{
    std::lock_guard lock(Shared().mutex);
    Shared().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink)
{
    std::lock_guard lock(Shared().mutex);
    auto& sinks = Shared().sinks;
    // Takes out every entry for this sink; one that is not in the list changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetSinks(std::vector<std::shared_ptr<LogSink>> sinks)
{
    std::lock_guard lock(Shared().mutex);
    Shared().sinks = std::move(sinks);
}

namespace {

const char* AnsiForColour(const std::string& name)
{
    struct Named {
        const char* name;
        const char* ansi;
    };
    static const Named table[] = {
        {"red", "\x1b[31m"},     {"green", "\x1b[32m"},  {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
        {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},   {"white", "\x1b[37m"},  {"grey", "\x1b[90m"},
        {"gray", "\x1b[90m"},    {"orange", "\x1b[33m"}, {"black", "\x1b[30m"},
    };
    // The match is exact and case-sensitive; null tells RichTextToAnsi to try the value as a hex
    // colour.
    for (const auto& n : table)
        if (name == n.name) return n.ansi;
    return nullptr;
}

/// Walks the message, handing each tag to `onTag` and copying the rest.
template <typename OnTag> std::string RewriteTags(const std::string& message, OnTag onTag)
{
    std::string out;
    out.reserve(message.size());
    std::size_t i = 0;
    while (i < message.size()) {
        if (message[i] == '<') {
            std::size_t close = message.find('>', i + 1);
            if (close != std::string::npos) {
                std::string tag = message.substr(i + 1, close - i - 1);
                // rfind with position 0 looks only at the start, so it is a prefix test.
                bool known = tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" ||
                             tag == "/size" || tag.rfind("color=", 0) == 0 || tag.rfind("size=", 0) == 0;
                if (known) {
                    onTag(tag, out);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also reached by a '<' that has no '>' after it or opens an unknown tag, so text such as
        // "a < b" comes through whole.
        out += message[i++];
    }
    return out;
}

std::string AnsiForHex(const std::string& hex)
{
    // Needs '#' and six more characters; anything beyond them is ignored. "#ff8000" gives the
    // colour 255;128;0.
    if (hex.size() < 7 || hex[0] != '#') return {};
    // stoi throws when it finds no hex digit, as in "#zz0000"; the catch below turns that into no
    // colour code at all.
    auto channel = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
    try {
        return "\x1b[38;2;" + std::to_string(channel(1)) + ";" + std::to_string(channel(3)) + ";" +
               std::to_string(channel(5)) + "m";
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::string StripRichText(const std::string& message)
{
    return RewriteTags(message, [](const std::string&, std::string&) {});
}

std::string RichTextToAnsi(const std::string& message)
{
    // Tags without a branch here, those for italics and size, produce no output and so vanish from
    // the text.
    return RewriteTags(message, [](const std::string& tag, std::string& out) {
        if (tag.rfind("color=", 0) == 0) {
            std::string value = tag.substr(6);
            // Drops the opening quote and the last character, so a quoted "red" of five characters
            // becomes the three in the middle.
            if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
            if (const char* ansi = AnsiForColour(value))
                out += ansi;
            else
                out += AnsiForHex(value);
        } else if (tag == "/color") {
            out += "\x1b[0m";
        } else if (tag == "b") {
            out += "\x1b[1m";
        } else if (tag == "/b") {
            // Code 22 ends bold but leaves the colour as it is.
            out += "\x1b[22m";
        }
    });
}

// Colour is used only when stderr is a terminal, so output sent to a file or pipe has no escape
// codes.
ConsoleLogSink::ConsoleLogSink() : colour(isatty(STDERR_FILENO) != 0) {}

void ConsoleLogSink::Write(LogLevel level, const std::string& message)
{
    std::string text = colour ? RichTextToAnsi(message) : StripRichText(message);
    const char* prefix = level == LogLevel::Error ? "[error] " : (level == LogLevel::Warning ? "[warning] " : "");
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}

// Opens for appending, so earlier content stays. If that fails, file is null, and Write and the
// destructor do nothing.
FileLogSink::FileLogSink(const std::string& path) : file(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink()
{
    if (file) std::fclose(file);
}

void FileLogSink::Write(LogLevel level, const std::string& message)
{
    if (!file) return;
    std::fprintf(file, "[%s] %s\n", LogLevelName(level), StripRichText(message).c_str());
    // Flushed after each message, so the line has left the process's buffer even if the program
    // crashes right after.
    std::fflush(file);
}

void MemoryLogSink::Write(LogLevel level, const std::string& message)
{
    // Log::Write calls sinks without holding its own lock, so entries needs this one.
    std::lock_guard lock(mutex);
    entries.push_back({level, message});
}

std::vector<MemoryLogSink::Entry> MemoryLogSink::Entries() const
{
    std::lock_guard lock(mutex);
    // Returns a copy, which the caller can read while other threads go on logging.
    return entries;
}

bool MemoryLogSink::Contains(const std::string& text) const
{
    std::lock_guard lock(mutex);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.message.find(text) != std::string::npos; });
}

bool MemoryLogSink::Contains(LogLevel level, const std::string& text) const
{
    std::lock_guard lock(mutex);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.level == level && e.message.find(text) != std::string::npos; });
}

std::size_t MemoryLogSink::Count(LogLevel level) const
{
    std::lock_guard lock(mutex);
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.level == level; }));
}

void MemoryLogSink::Clear()
{
    std::lock_guard lock(mutex);
    entries.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink(std::make_shared<MemoryLogSink>())
{
    // Saving and replacing happen under one lock, so no other change to the list can slip in
    // between and be lost.
    std::lock_guard lock(Log::Shared().mutex);
    previous = Log::Shared().sinks;
    Log::Shared().sinks = {sink};
}

ScopedLogCapture::~ScopedLogCapture()
{
    std::lock_guard lock(Log::Shared().mutex);
    // Puts the saved list back whole, which discards any sinks added or removed during the
    // capture. Nested captures therefore have to end in reverse order.
    Log::Shared().sinks = previous;
}

} // namespace engine
