#pragma once
#include <cstdint>
#include <span>

#include "framework/persistence/Nrbf.h"

namespace Tandem::Nrbf {

/// Reads one stream, from its header record to its end record, into a graph. Accepts every record
/// kind a binary formatter writes for data (class records with and without member types, by
/// metadata id, libraries of any name, strings, arrays, primitive values, references, nulls).
/// Throws FormatError, naming the fault and its byte, for anything else: a truncated or over-long
/// stream, an unknown or misplaced record, a reference to an object the stream does not hold.
/// No count read from the stream is trusted further than the bytes that remain to back it.
Graph Read(std::span<const std::uint8_t> bytes);

} // namespace Tandem::Nrbf
