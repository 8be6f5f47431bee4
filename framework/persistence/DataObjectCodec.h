#pragma once
#include "framework/persistence/DataCodec.h"
#include "kit/storage/DataObject.h"

namespace Tandem {

/// The kit's bag of values, as the class "Corvid.DataObject" (assembly LaneDash.Data) with one
/// member `dict`, a string-keyed table. Its values may be of any type a table holds; an empty
/// std::any is null. Encoding a value of another type throws std::invalid_argument.
template <> struct DataCodec<Corvid::DataObject> : RecordCodec<Corvid::DataObject> {
    static std::string TypeName() { return "Corvid.DataObject"; }
    static Nrbf::Value Encode(Nrbf::Graph& graph, const Corvid::DataObject& value);
    static Corvid::DataObject Decode(DecodeContext& context, const Nrbf::Value& value);
};

} // namespace Tandem
