#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/persistence/DataCodec.h"
#include "framework/persistence/NrbfReader.h"
#include "framework/persistence/NrbfWriter.h"

namespace Tandem {

/// Data files are a few kilobytes; a file this large is not one of ours and is not read into memory.
inline constexpr std::size_t MaxDataFileSize = 4u << 20;

/// The file `fileName` in the app's document directory (on the desktop, the data directory).
std::string DocumentPath(const std::string& fileName);

namespace data_file_detail {
/// A primitive root is boxed as the runtime boxes one; records are their own root.
Nrbf::Ref Root(Nrbf::Graph& graph, const Nrbf::Value& value, const std::string& typeName);
struct Bytes {
    std::optional<std::vector<std::uint8_t>> bytes;
    bool missing = false;
    std::string error;
    std::string damaged;
    bool fromPrevious = false;
};
Bytes ReadBytes(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);
} // namespace data_file_detail

/// One record as a whole stream.
template <typename T> std::vector<std::uint8_t> EncodeRecord(const T& value)
{
    Nrbf::Graph graph;
    graph.SetRoot(data_file_detail::Root(graph, DataCodec<T>::Encode(graph, value), DataCodec<T>::TypeName()));
    return Nrbf::Write(graph);
}

/// The record a stream holds; FormatError when the bytes are not a stream of a T.
template <typename T> T DecodeRecord(std::span<const std::uint8_t> bytes)
{
    Nrbf::Graph graph = Nrbf::Read(bytes);
    DecodeContext context(graph, bytes.size());
    return DataCodec<T>::Decode(context, Nrbf::Value{graph.Root()});
}

/// Why a stream cannot be decoded: `error` and `where` (see Nrbf::FormatError::Where).
struct DecodeFailure {
    std::string error;
    std::string where;
};

/// The record a stream holds, or none with the reason. Any failure while decoding is the
/// stream's, memory running out included: a hostile file must never stop the game from starting.
template <typename T> std::optional<T> TryDecodeRecord(std::span<const std::uint8_t> bytes, DecodeFailure& failure)
{
    try {
        return DecodeRecord<T>(bytes);
    } catch (const Nrbf::FormatError& e) {
        failure = {e.what(), e.Where()};
    } catch (const std::bad_alloc&) {
        failure = {"decoding it needs more memory than there is", "while decoding"};
    } catch (const std::exception& e) {
        failure = {e.what(), "while decoding"};
    }
    return std::nullopt;
}

/// What reading a data file gave: the record, or that there is no file, or why it cannot be read.
template <typename T> struct DataFileRead {
    std::optional<T> value;
    bool missing = false;
    std::string error;
    std::string where;
    /// The file does not match its digest: what is wrong. `value`, if any, is then the previous
    /// generation's (`fromPrevious`).
    std::string damaged;
    bool fromPrevious = false;
};

template <typename T> DataFileRead<T> ReadDataFile(const std::string& path)
{
    DataFileRead<T> read;
    data_file_detail::Bytes file = data_file_detail::ReadBytes(path);
    read.missing = file.missing;
    read.damaged = std::move(file.damaged);
    read.fromPrevious = file.fromPrevious;
    if (!file.bytes) {
        read.error = file.error;
        read.where = "when opening the file";
        return read;
    }
    DecodeFailure failure;
    read.value = TryDecodeRecord<T>(*file.bytes, failure);
    if (!read.value) {
        read.error = std::move(failure.error);
        read.where = std::move(failure.where);
    }
    return read;
}

/// Replaces the file with the record as a whole, keeping the one it replaces as the previous
/// generation (see DataGenerations). False, with the reason, when the record cannot be written or
/// the file cannot be replaced.
template <typename T> bool WriteDataFile(const std::string& path, const T& value, std::string& error)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = EncodeRecord(value);
    } catch (const std::invalid_argument& e) {
        error = e.what();
        return false;
    }
    return data_file_detail::WriteBytes(path, bytes, error);
}

/// Removes what interrupted saves of `path` left beside it: temporary files no save has touched
/// for a minute (a save in progress elsewhere keeps its own). Stores call it when they open.
void SweepInterruptedSaves(const std::string& path);

/// Logs the error line of a data file that exists but cannot be loaded, and moves it aside to
/// "<path>.corrupt" (or ".corrupt-2", ...), so that the next save does not destroy what it held.
void ReportUnreadable(const std::string& path, const std::string& expectedType, const std::string& error,
                      const std::string& where);

/// Logs the error line of a data file that does not match its digest and moves it aside as
/// ReportUnreadable does; the store then goes on with the previous generation, when there is one.
void ReportDamaged(const std::string& path, const std::string& damaged);

/// What a store does with what it read: logs a damaged or unreadable file and keeps it aside.
/// True when the store should save at once: the previous generation was used, and saving puts a
/// good file back in place of the one kept aside.
template <typename T> bool ReportRead(const std::string& path, const DataFileRead<T>& read)
{
    if (!read.damaged.empty()) {
        ReportDamaged(path, read.damaged);
        return read.value.has_value();
    }
    if (!read.value && !read.missing) ReportUnreadable(path, DataCodec<T>::TypeName(), read.error, read.where);
    return false;
}

/// Removes a data file with its previous generation and digests.
void RemoveDataFile(const std::string& path);

} // namespace Tandem
