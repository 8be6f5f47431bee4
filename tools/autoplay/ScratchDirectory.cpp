/*
 * Makes one throwaway directory at a time for this process and clears away those that ended
 * processes left behind. Make sweeps the parent, creates the directory and records it in made,
 * which RemoveMade reads at exit or when a later Make replaces it. OwnerOf decides from the name
 * alone whether an entry is a candidate, and SweepStale then checks the entry itself before
 * deleting.
 */
#include "tools/autoplay/ScratchDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

/// The directory this process made, removed at exit.
std::string made;

/// The process id a scratch directory's name carries; 0 for the unnumbered form, −1 for a name
/// that is not a scratch directory's.
long OwnerOf(const std::string& name)
{
    const std::string prefix = ScratchDirectory::Prefix;
    if (!name.starts_with(prefix)) return -1;
    const std::string rest = name.substr(prefix.size());
    constexpr std::size_t RandomPart = 6; // mkdtemp's XXXXXX
    if (rest.size() == RandomPart) return 0;
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || rest.size() != dash + 1 + RandomPart) return -1;
    // "4321-abcdef" after the prefix gives 4321. Testing pid before it is multiplied keeps it
    // below 2^31, however many digits the name holds.
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

// Signal 0 delivers nothing and just tests for the process. A refusal for lack of permission means
// it exists, so only ESRCH counts as ended.
bool ProcessEnded(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

} // namespace

std::string ScratchDirectory::DefaultParent()
{
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? std::string("/dev/shm") : fs::temp_directory_path(ec).string();
}

int ScratchDirectory::SweepStale(const std::string& parent)
{
    std::error_code ec;
    fs::directory_iterator entries(parent, ec);
    if (ec) return 0;
    int swept = 0;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : entries) {
        const long owner = OwnerOf(entry.path().filename().string());
        if (owner < 0) continue;
        // Only real directories of this user: /dev/shm is everyone's, and a link is never followed.
        struct stat info {};
        if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) continue;
        // ec is looked at after the time has been read, so an entry whose time cannot be read is
        // kept.
        const bool stale =
            owner > 0 ? ProcessEnded(owner) : now - entry.last_write_time(ec) > std::chrono::hours(24) && !ec;
        if (!stale) continue;
        // On an error remove_all returns the largest count there is, so a positive count alone
        // proves nothing.
        if (fs::remove_all(entry.path(), ec) > 0 && !ec) ++swept;
    }
    if (swept > 0)
        engine::Log::Info("Removed " + std::to_string(swept) + " scratch data directories left in " + parent +
                          " by runs that ended");
    return swept;
}

std::string ScratchDirectory::Make(const std::string& parent)
{
    SweepStale(parent);
    std::string pattern = (fs::path(parent) / (Prefix + std::to_string(getpid()) + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's in pattern itself. On failure the earlier
    // directory, if any, stays in place.
    if (!mkdtemp(pattern.data())) return {};
    RemoveMade();
    made = pattern;
    // A static is initialised once, so repeated calls register a single exit handler.
    static const bool registered = std::atexit(RemoveMade) == 0;
    if (!registered) engine::Log::Warning("Cannot arrange for " + made + " to be removed at exit");
    engine::Log::Info("Scratch data directory " + made);
    return pattern;
}

void ScratchDirectory::RemoveMade()
{
    if (made.empty()) return;
    std::error_code ec;
    fs::remove_all(made, ec);
    made.clear();
}
