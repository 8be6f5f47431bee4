/*
 * Holds the layer names and a symmetric collision matrix, one 32-bit mask per layer, and fills
 * them from a JSON asset. Load starts from the defaults and applies entries one by one, so a bad
 * entry is logged and skipped while the rest still count. Names are read before ignored pairs
 * because the pairs refer to layers by name. Matrix changes raise the revision, by which users of
 * the masks can notice them.
 */
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/resources/AssetFiles.h"

namespace engine {
namespace {

constexpr std::size_t MaxLayerName = 64;

std::string Where(const char* what, std::size_t index) { return std::string(what) + "[" + std::to_string(index) + "]"; }

} // namespace

PhysicsLayers::PhysicsLayers() { Reset(); }

void PhysicsLayers::Reset()
{
    names.fill({});
    names[0] = "Default";
    // All bits set: every layer collides with every layer, itself included.
    masks.fill(~0u);
    // Counts on rather than restarting, so a reader holding an old revision sees the change.
    ++revision;
}

void PhysicsLayers::Load()
{
    Reset();
    Json json;
    std::string error;
    switch (AssetFiles::Read(AssetName, json, error)) {
    case AssetFiles::ReadResult::Ok: break;
    case AssetFiles::ReadResult::Missing: Log::Warning("Physics layers: " + error); return;
    case AssetFiles::ReadResult::Bad: Log::Error("Physics layers: " + error); return;
    }
    auto bad = [](const std::string& where, const std::string& why) {
        Log::Error(std::string("Physics layers: ") + AssetName + ": " + where + ": " + why + "; skipped");
    };
    if (!json.is_object()) {
        bad("top level", "expected an object");
        return;
    }
    if (auto layers = json.find("layers"); layers != json.end()) {
        if (!layers->is_array())
            bad("layers", "expected an array");
        else
            for (std::size_t i = 0; i < layers->size(); ++i) {
                const Json& entry = (*layers)[i];
                // For an entry that is no object, end() stands for a missing key, so one test
                // below covers both.
                auto index = entry.is_object() ? entry.find("index") : entry.end();
                auto name = entry.is_object() ? entry.find("name") : entry.end();
                if (index == entry.end() || !index->is_number_integer() || name == entry.end() || !name->is_string()) {
                    bad(Where("layers", i), "expected {\"index\": 0-31, \"name\": text}");
                    continue;
                }
                // Checked before narrowing, so 4294967297 does not read as layer 1.
                const bool huge = index->is_number_unsigned() && index->get<std::uint64_t>() > 31u;
                // A value above the signed range would wrap if read as int64, so -1 marks it as
                // out of range first.
                const std::int64_t wide = huge ? -1 : index->get<std::int64_t>();
                int layer = wide >= 0 && wide <= 31 ? static_cast<int>(wide) : -1;
                // A name may be repeated for its own layer but not given to another, so
                // NameToLayer has one match. Giving "Default" to layer 3 is refused unless an
                // earlier entry renamed layer 0.
                std::string text = name->get<std::string>();
                if (!IsValid(layer))
                    bad(Where("layers", i), "index " + index->dump() + " is outside 0-31");
                else if (text.empty() || text.size() > MaxLayerName)
                    bad(Where("layers", i), "a name needs 1-64 characters");
                else if (NameToLayer(text) >= 0 && NameToLayer(text) != layer)
                    bad(Where("layers", i),
                        "the name \"" + text + "\" is taken by layer " + std::to_string(NameToLayer(text)));
                else
                    names[static_cast<std::size_t>(layer)] = std::move(text);
            }
    }
    if (auto pairs = json.find("ignoredPairs"); pairs != json.end()) {
        if (!pairs->is_array())
            bad("ignoredPairs", "expected an array");
        else
            for (std::size_t i = 0; i < pairs->size(); ++i) {
                const Json& pair = (*pairs)[i];
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    bad(Where("ignoredPairs", i), "expected two layer names");
                    continue;
                }
                int a = NameToLayer(pair[0].get<std::string>()), b = NameToLayer(pair[1].get<std::string>());
                if (a < 0 || b < 0)
                    bad(Where("ignoredPairs", i), "unknown layer name");
                else
                    SetCollide(a, b, false);
            }
    }
}

int PhysicsLayers::NameToLayer(const std::string& name) const
{
    // Unnamed layers hold an empty name, so an empty search would otherwise find the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const
{
    // Static so the returned reference stays valid for a bad layer number.
    static const std::string none;
    return IsValid(layer) ? names[static_cast<std::size_t>(layer)] : none;
}

bool PhysicsLayers::Collide(int a, int b) const
{
    // The shift binds before &: a mask of 5 with b = 2 gives 1. The range checks come first
    // because a shift by 32 or more is undefined.
    return IsValid(a) && IsValid(b) && (masks[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide)
{
    if (!IsValid(a) || !IsValid(b)) {
        Log::Error("Physics layers: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must both be within 0-31");
        return;
    }
    // Applied to both masks to keep the matrix symmetric: parting layers 1 and 3 clears bit 3 in
    // mask 1 and bit 1 in mask 3.
    auto set = [collide](std::uint32_t& mask, int bit) {
        if (collide)
            mask |= 1u << bit;
        else
            mask &= ~(1u << bit);
    };
    set(masks[static_cast<std::size_t>(a)], b);
    set(masks[static_cast<std::size_t>(b)], a);
    ++revision;
}

std::uint32_t PhysicsLayers::MaskOf(int layer) const
{
    return IsValid(layer) ? masks[static_cast<std::size_t>(layer)] : 0u;
}

} // namespace engine
