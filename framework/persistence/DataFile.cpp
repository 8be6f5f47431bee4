#include "framework/persistence/DataFile.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "bridge/native/FileUtils.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "framework/persistence/DataGenerations.h"
#include "kit/storage/AtomicFile.h"

namespace Tandem {
std::string DocumentPath(const std::string& fileName) { return FileUtils::GetDocumentPath(fileName); }

namespace data_file_detail {

// A reference passes through unchanged. A primitive gets a one-member object around it, because a
// graph's root must be a record id. The invalid_argument thrown for null becomes a false result in
// WriteDataFile.
Nrbf::Ref Root(Nrbf::Graph& graph, const Nrbf::Value& value, const std::string& typeName)
{
    if (const auto* ref = std::get_if<Nrbf::Ref>(&value)) return *ref;
    const auto* primitive = std::get_if<Nrbf::Primitive>(&value);
    if (!primitive) throw std::invalid_argument("a null record cannot be written");
    // Built once and indexed by the enum's number, 0 to 16. Slots 0 and 4 stay null because
    // IsValidPrimitive refuses them, which keeps the other indexes aligned.
    static const auto boxes = [] {
        std::vector<std::shared_ptr<const Nrbf::ClassInfo>> infos;
        for (int t = 0; t <= static_cast<int>(Nrbf::PrimitiveType::UInt64); ++t) {
            auto type = static_cast<Nrbf::PrimitiveType>(t);
            infos.push_back(Nrbf::IsValidPrimitive(type)
                                ? codec_detail::MakeClass(std::string(Nrbf::PrimitiveTypeName(type)), "",
                                                          {{"m_value", Nrbf::MemberType::Of(type)}}, true)
                                : nullptr);
        }
        return infos;
    }();
    const auto& info = boxes.at(static_cast<std::size_t>(primitive->type));
    if (!info || info->name != typeName) throw std::invalid_argument("cannot box a " + typeName);
    return graph.Add(Nrbf::ObjectRecord{info, {*primitive}});
}

Bytes ReadBytes(const std::string& path)
{
    DataGenerations::Read read = DataGenerations::Load(path, MaxDataFileSize);
    return {std::move(read.bytes), read.missing, std::move(read.error), std::move(read.damaged), read.fromPrevious};
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    return DataGenerations::Save(path, bytes, MaxDataFileSize, error);
}

} // namespace data_file_detail

namespace {

/// Removes what interrupted saves of these files (all in one folder) left beside them, in one
/// pass over the folder.
void SweepInterruptedSavesOf(const std::vector<std::string>& paths)
{
    namespace fs = std::filesystem;
    // A save in progress rewrites its temporary file within moments; one this old was abandoned.
    constexpr auto Stale = std::chrono::minutes(1);
    constexpr std::size_t RandomPart = 6; // mkstemp's XXXXXX
    std::vector<std::string> prefixes;
    for (const std::string& path : paths)
        prefixes.push_back(fs::path(path).filename().string() + Corvid::AtomicFile::TemporarySuffix);
    fs::path target(paths.front());
    fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::directory_iterator entries(directory, ec);
    if (ec) return; // no directory yet: nothing to sweep
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : entries) {
        std::string name = entry.path().filename().string();
        if (std::none_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
                return name.size() == prefix.size() + RandomPart && name.starts_with(prefix);
            }))
            continue;
        if (!entry.is_regular_file(ec) || ec) continue;
        // A save stages the previous generation as a second name of the file it replaces, which
        // keeps that file's old time: while the file still has another name, a save may be under way.
        if (entry.hard_link_count(ec) > 1 || ec) continue;
        auto written = entry.last_write_time(ec);
        if (ec || now - written < Stale) continue;
        if (fs::remove(entry.path(), ec))
            engine::Log::Warning("Removed " + entry.path().string() + ", left by a save that was interrupted");
    }
}

/// Moves an unreadable or damaged file to "<path>.corrupt" (or ".corrupt-2", ...).
void KeepAside(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec) && !ec) return; // gone already: nothing to keep
    for (int n = 1; n <= 100; ++n) {
        std::string aside = path + ".corrupt";
        if (n > 1) aside += "-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(path, aside, ec);
        if (ec) break;
        engine::Log::Warning(engine::Format("Kept the unreadable {0} as {1}", path, aside));
        return;
    }
    engine::Log::Error("Could not keep the unreadable " + path + " aside: the next save replaces it");
}

} // namespace

void SweepInterruptedSaves(const std::string& path) { SweepInterruptedSavesOf(DataGenerations::Files(path)); }

void ReportUnreadable(const std::string& path, const std::string& expectedType, const std::string& error,
                      const std::string& where)
{
    engine::Log::Error(engine::Format("Exception deserialize {0} as {1}: {2} {3}", path, expectedType, error, where));
    KeepAside(path);
}

void ReportDamaged(const std::string& path, const std::string& damaged)
{
    engine::Log::Error(damaged);
    KeepAside(path);
}

void RemoveDataFile(const std::string& path) { DataGenerations::Remove(path); }

} // namespace Tandem
