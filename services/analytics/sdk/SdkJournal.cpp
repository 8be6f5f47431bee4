/*
 * Appends JSON lines to files kept open in one process-wide table. Write serialises its record
 * before it takes the table's mutex, then finds the stream, writes and flushes while holding it,
 * so lines from several threads do not mix. CloseAll empties the table under the same mutex, and
 * the next Write to a path opens it again for appending.
 */
#include "services/analytics/sdk/SdkJournal.h"

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/log/Log.h"

namespace {

struct Journal {
    std::mutex mutex;
    // None for a file that could not be opened, so it is reported once only.
    std::map<std::filesystem::path, std::unique_ptr<std::ofstream>> files;
};

Journal& Shared()
{
    static Journal journal;
    return journal;
}

// The caller must hold the journal's mutex, and the returned pointer is valid only until the table
// is cleared. A failed open stays in the table as a null stream, so later calls return null
// without another try until CloseAll forgets it.
std::ofstream* Open(Journal& journal, const std::filesystem::path& file)
{
    auto found = journal.files.find(file);
    if (found != journal.files.end()) return found->second.get();
    // With the error code a failed directory creation does not throw; the open below is what
    // decides.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto stream = std::make_unique<std::ofstream>(file, std::ios::app | std::ios::binary);
    if (!*stream) {
        engine::Log::Error("SdkJournal: cannot open " + file.string() + "; its records are dropped");
        stream.reset();
    }
    return journal.files.emplace(file, std::move(stream)).first->second.get();
}

double UtcSeconds()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Dividing by 1000.0 keeps the fraction: 1500 ms become 1.5.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) / 1000.0;
}

} // namespace

std::filesystem::path SdkJournal::FileFor(const std::string& sdk)
{
    return std::filesystem::path(engine::Application::DataDirectory()) / "analytics" / (sdk + ".jsonl");
}

void SdkJournal::Write(const std::filesystem::path& file, const Record& record)
{
    nlohmann::ordered_json line;
    line["time"] = UtcSeconds();
    line["sdk"] = record.sdk;
    line["call"] = record.call;
    line["name"] = record.name ? nlohmann::ordered_json(*record.name) : nlohmann::ordered_json();
    line["value"] = record.value;
    line["parameters"] = record.parameters;
    // Names and values come from game data; replace bad UTF-8 rather than throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    Journal& journal = Shared();
    std::lock_guard guard(journal.mutex);
    std::ofstream* out = Open(journal, file);
    if (!out) return;
    *out << text << '\n';
    out->flush();
}

void SdkJournal::CloseAll()
{
    Journal& journal = Shared();
    std::lock_guard guard(journal.mutex);
    journal.files.clear();
}
