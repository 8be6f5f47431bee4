#include "framework/persistence/DataGenerations.h"

#include <filesystem>
#include <sstream>
#include <string_view>

#include "kit/math/MathUtils.h"
#include "kit/storage/AtomicFile.h"

namespace Tandem {
namespace {

using Corvid::AtomicFile;

constexpr const char* DigestHeader = "lanedash-data-digest 1";
/// A digest file is a few lines: anything larger is not one.
constexpr std::size_t MaxDigestFileSize = 1024;

std::string Digest(std::span<const std::uint8_t> bytes)
{
    return Corvid::MathUtils::HashSHA256(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

struct Digests {
    std::string current;
    std::string previous; // empty: no previous generation
};

std::string DigestText(const Digests& digests)
{
    const std::string body = std::string(DigestHeader) + "\ncurrent " + digests.current + "\nprevious " +
                             (digests.previous.empty() ? "-" : digests.previous) + "\n";
    return body + "check " + Corvid::MathUtils::HashSHA256(body) + "\n";
}

/// The digests beside `path`; none when there is no digest file or it is not whole (a damaged
/// digest file is no reason to distrust the data file).
std::optional<Digests> ReadDigests(const std::string& path)
{
    AtomicFile::ReadResult read = AtomicFile::Read(path + DataGenerations::DigestSuffix, MaxDigestFileSize);
    if (read.status != AtomicFile::ReadStatus::Ok) return std::nullopt;
    std::istringstream lines(std::string(read.bytes.begin(), read.bytes.end()));
    std::string header, currentKey, previousKey;
    Digests digests;
    if (!std::getline(lines, header) || header != DigestHeader) return std::nullopt;
    if (!(lines >> currentKey >> digests.current >> previousKey >> digests.previous) || currentKey != "current" ||
        previousKey != "previous")
        return std::nullopt;
    if (digests.previous == "-") digests.previous.clear();
    const std::string text(read.bytes.begin(), read.bytes.end());
    if (text != DigestText(digests)) return std::nullopt;
    return digests;
}

bool Matches(const std::vector<std::uint8_t>& bytes, const std::string& digest)
{
    return !digest.empty() && Digest(bytes) == digest;
}

/// The previous generation beside `path`, when it matches its digest.
std::optional<std::vector<std::uint8_t>> GoodPrevious(const std::string& path, const Digests& digests,
                                                      std::size_t maxSize)
{
    AtomicFile::ReadResult previous = AtomicFile::Read(path + DataGenerations::PreviousSuffix, maxSize);
    if (previous.status != AtomicFile::ReadStatus::Ok || !Matches(previous.bytes, digests.previous))
        return std::nullopt;
    return std::move(previous.bytes);
}

} // namespace

DataGenerations::Read DataGenerations::Load(const std::string& path, std::size_t maxSize)
{
    Read result;
    const std::string usingPrevious = "; using the previous generation, " + path + PreviousSuffix;
    AtomicFile::ReadResult current = AtomicFile::Read(path, maxSize);
    if (current.status == AtomicFile::ReadStatus::Missing) {
        // A damaged file is kept aside and the previous generation saved in its place; until that
        // save is in place (or when it failed) the digests and the previous generation still hold
        // the table.
        const std::optional<Digests> digests = ReadDigests(path);
        if (digests)
            if (auto previous = GoodPrevious(path, *digests, maxSize)) {
                result.damaged = path + " is missing beside its digests in " + path + DigestSuffix + usingPrevious;
                result.bytes = std::move(previous);
                result.fromPrevious = true;
                return result;
            }
        result.missing = true;
        result.error = "no such file";
        return result;
    }
    if (current.status != AtomicFile::ReadStatus::Ok) {
        result.error = current.error;
        return result;
    }
    const std::optional<Digests> digests = ReadDigests(path);
    // The file matches its digest, or the previous one: a save was stopped before it replaced it.
    if (!digests || Matches(current.bytes, digests->current) || Matches(current.bytes, digests->previous)) {
        result.bytes = std::move(current.bytes);
        return result;
    }
    result.damaged = path + " does not match its digest in " + path + DigestSuffix;
    if (auto previous = GoodPrevious(path, *digests, maxSize)) {
        result.damaged += usingPrevious;
        result.bytes = std::move(previous);
        result.fromPrevious = true;
        return result;
    }
    result.damaged += ", and there is no good previous generation";
    result.error = "it does not match its digest";
    return result;
}

bool DataGenerations::Save(const std::string& path, std::span<const std::uint8_t> bytes, std::size_t maxSize,
                           std::string& error)
{
    const std::optional<Digests> digests = ReadDigests(path);
    const std::string previousPath = path + PreviousSuffix;
    AtomicFile::ReadResult current = AtomicFile::Read(path, maxSize);
    const bool currentGood =
        current.status == AtomicFile::ReadStatus::Ok &&
        (!digests || Matches(current.bytes, digests->current) || Matches(current.bytes, digests->previous));
    Digests next{Digest(bytes), {}};
    // The same table again: the generations stay as they are.
    if (currentGood && digests && Matches(current.bytes, digests->current) && digests->current == next.current)
        return true;
    // All three are staged before any is renamed, and renamed in the order that keeps a whole
    // generation readable at every step: the previous generation, the digests, the file.
    AtomicFile::Group group;
    if (currentGood) {
        // The file as it is becomes the previous generation: another name of it, nothing rewritten.
        // One that matches a digest was put in place by a save, flushed; any other is flushed now.
        const bool onDisk = digests.has_value();
        if (!group.StageLink(previousPath, path, current.bytes, onDisk, error)) return false;
        next.previous = Digest(current.bytes);
    } else if (digests) {
        // A damaged or missing file is not kept as a generation; a good previous one stays.
        if (GoodPrevious(path, *digests, maxSize)) next.previous = digests->previous;
    }
    const std::string text = DigestText(next);
    return group.Stage(path + DigestSuffix, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                       error) &&
           group.Stage(path, bytes, error) && group.Commit(error);
}

void DataGenerations::Remove(const std::string& path)
{
    std::error_code ec;
    for (const std::string& file : Files(path)) std::filesystem::remove(file, ec);
}

std::vector<std::string> DataGenerations::Files(const std::string& path)
{
    return {path, path + PreviousSuffix, path + DigestSuffix};
}

} // namespace Tandem
