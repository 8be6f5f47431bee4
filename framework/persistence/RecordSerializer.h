#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/persistence/DataFile.h"
#include "framework/persistence/DataObjectCodec.h"
#include "kit/storage/Serializer.h"

// Every record the binary object format knows is serialisable for the kit's savers
// (Corvid::DataSaver<GameData>, Corvid::DataSaver<Corvid::DataObject>, ...): include this header
// where such a saver is made.
template <typename T>
requires Tandem::HasDataCodec<T>
struct Corvid::Serializer<T> {
    static std::optional<std::vector<std::uint8_t>> Serialize(const T& value, std::string& error)
    {
        try {
            return Tandem::EncodeRecord(value);
        } catch (const std::invalid_argument& e) {
            error = e.what();
            return std::nullopt;
        }
    }
    static std::optional<T> Deserialize(const std::vector<std::uint8_t>& bytes, std::string& error)
    {
        Tandem::DecodeFailure failure;
        std::optional<T> value = Tandem::TryDecodeRecord<T>(bytes, failure);
        if (!value) error = failure.error + " (" + failure.where + ")";
        return value;
    }
};
