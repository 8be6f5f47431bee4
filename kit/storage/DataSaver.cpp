/*
 * Connects the DataSaver template to the data directory, the file routines and the log, so that
 * the template's header needs none of them.
 */
#include "kit/storage/DataSaver.h"

#include <filesystem>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "kit/storage/AtomicFile.h"

namespace Corvid::data_saver_detail {
namespace {

// A record file is small; anything near this is not one of ours.
constexpr std::size_t MaxFileSize = 4u << 20;

} // namespace

std::string PathFor(const std::string& fileName)
{
    return engine::Application::DataDirectory() + "/" + (fileName.empty() ? "gameData.dat" : fileName);
}

// A file of exactly 4194304 bytes (4 << 20) is still read; one byte more counts as Failed. A
// missing file is not logged, since the caller has a default for it.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, bool& missing)
{
    AtomicFile::ReadResult read = AtomicFile::Read(path, MaxFileSize);
    missing = read.status == AtomicFile::ReadStatus::Missing;
    if (read.status == AtomicFile::ReadStatus::Failed) Failed("Cannot load data from", path, read.error);
    if (read.status != AtomicFile::ReadStatus::Ok) return std::nullopt;
    // The member of a local is not moved implicitly; without std::move the whole buffer would be
    // copied.
    return std::move(read.bytes);
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::string error;
    if (!AtomicFile::Write(path, bytes, error)) {
        Failed("Cannot save data at", path, error);
        return false;
    }
    engine::Log::Info("Data saved at " + path);
    return true;
}

void Loaded(const std::string& path) { engine::Log::Info("Data loaded from " + path); }

void Failed(const char* what, const std::string& path, const std::string& error)
{
    engine::Log::Error(std::string(what) + " " + path + ": " + error);
}

void Remove(const std::string& path)
{
    std::error_code ec;
    // The overload taking an error code reports a failure there instead of throwing.
    std::filesystem::remove(path, ec);
    engine::Log::Info("Removed data at " + path);
}

} // namespace Corvid::data_saver_detail
