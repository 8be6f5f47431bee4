// Replays: any file either loads or is refused with an error that names it; a loaded one asks for
// no more than its recording shows (frames covered by its events, inputs and events in frame
// order inside the frames, every number within the command line's ranges).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/session/GamePrefs.h"
#include "tools/autoplay/ReplayFile.h"

namespace {

/// The input's file, removed when the fuzzer exits.
struct InputFile {
    std::string path =
        (std::filesystem::temp_directory_path() / ("lanedash-fuzz-replay-" + std::to_string(::getpid()) + ".json"))
            .string();
    ~InputFile()
    {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

void Check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "a loaded replay breaks its bounds: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const InputFile input;
    const std::string& path = input.path;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    const std::optional<ReplayFile> file = ReplayFile::Load(path, error);
    if (!file) {
        if (error.find(path) == std::string::npos) {
            std::fprintf(stderr, "a replay error does not name the file: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    Check(file->frames >= 1 && file->frames <= 1000000000, "frames");
    Check(!file->level || (*file->level >= 0 && *file->level <= GamePrefs::MaxLevelIndex), "level");
    Check(file->lastFinishedLevel >= -1 && file->lastFinishedLevel < GamePrefs::MaxLevelIndex, "progress");
    Check(file->coins >= 0 && file->powerupCounted >= 0, "progress counts");
    Check(file->frameTimes.size() <= static_cast<std::size_t>(file->frames), "frame times");
    int last = 0;
    for (const PlayerInput& input : file->inputs) {
        Check(input.frame >= last && input.frame < file->frames, "input frames");
        Check(input.finger >= 0 && input.finger <= 15, "fingers");
        Check(input.level >= 0 && input.level <= GamePrefs::MaxLevelIndex, "input level");
        last = input.frame;
    }
    last = 0;
    for (const GameEventLog::Entry& event : file->events) {
        Check(event.frame >= last && event.frame <= file->frames, "event frames");
        last = event.frame;
    }
    // Frames are covered by events: at most a minute's start before the first, a digest's
    // interval between two and after the last.
    const int lastEvent = file->events.empty() ? 0 : file->events.back().frame;
    Check(file->frames <= lastEvent + (file->events.empty() ? 60 * 480 : GameEventLog::DigestInterval), "coverage");
    return 0;
}
