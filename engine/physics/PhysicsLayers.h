#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace engine {

/// The 32 named physics layers and which pairs of them collide. Read from the asset "Physics/Layers"
/// (resources/Physics/Layers.json); without it only "Default" (layer 0) has a name and every pair
/// collides.
class PhysicsLayers {
public:
    static constexpr int Count = 32;
    static constexpr const char* AssetName = "Physics/Layers";

    PhysicsLayers();

    /// Replaces names and matrix with the asset's; a missing or bad asset is logged and leaves the
    /// defaults.
    void Load();

    /// The layer with that name, or −1.
    int NameToLayer(const std::string& name) const;
    /// The layer's name; empty for an unnamed layer or a number outside 0–31.
    const std::string& LayerToName(int layer) const;
    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);
    /// Bit i is set when `layer` collides with layer i.
    std::uint32_t MaskOf(int layer) const;
    /// Changes whenever the matrix changes, so bodies know to refresh their filters.
    std::uint64_t Revision() const { return revision; }

    static bool IsValid(int layer) { return layer >= 0 && layer < Count; }

private:
    void Reset();

    std::array<std::string, Count> names;
    std::array<std::uint32_t, Count> masks{};
    std::uint64_t revision = 0;
};

} // namespace engine
