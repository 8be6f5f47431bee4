#pragma once
#include <cstdint>
#include <vector>

#include "framework/persistence/Nrbf.h"

namespace Tandem::Nrbf {

/// Writes the graph from its root the way the runtime's binary formatter does, so that formatter
/// reads it back: each class's member names and types once, then its later objects by metadata
/// id; a library record before the first class that needs it; value-type objects in place where
/// their class is declared, every other object once, after the object that first refers to it;
/// equal strings once, then by reference; runs of null elements as one record.
/// Throws std::invalid_argument for a graph that breaks its own declarations (a member count or
/// type that does not match its class, a reference to a record the graph does not hold): that is
/// a fault of the code that built it, not of any data.
std::vector<std::uint8_t> Write(const Graph& graph);

} // namespace Tandem::Nrbf
