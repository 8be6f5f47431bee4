#pragma once
// Small levels built in code: straight pieces along +Z, each with its road, chained end to end.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "game/world/MapPiece.h"
#include "game/world/Road.h"
#include "tests/support/TestSupport.h"

namespace worldtest {

/// A piece whose road runs straight along local +Z over `length` with `points` evenly spaced points.
inline MapPiece* MakeStraightPiece(const std::string& id, float length, int points, engine::Vector2 stop,
                                   engine::Transform* parent = nullptr)
{
    engine::GameObject* root = engine::GameObject::Create(id);
    if (parent) root->GetTransform()->SetParent(parent, false);
    auto* piece = root->AddComponent<MapPiece>();
    piece->mpID = id;
    engine::GameObject* roadObject = engine::GameObject::Create("Road");
    roadObject->GetTransform()->SetParent(root->GetTransform(), false);
    auto* road = roadObject->AddComponent<Road>();
    Corvid::PathGroup::Path path;
    for (int i = 0; i < points; ++i)
        path.points.push_back({0.0f, 0.0f, length * static_cast<float>(i) / static_cast<float>(points - 1)});
    road->pathGroup.paths.push_back(path);
    // Out of the road at both ends: backwards at the start, forwards at the end.
    road->pathStartDir = engine::Vector3::Back();
    road->pathEndDir = engine::Vector3::Forward();
    road->stopPathPoint = stop;
    piece->Reset();
    return piece;
}

/// Pieces of the given lengths, 4 points each, stops at 1.5 and 2.5, each placed after the last.
inline std::vector<engine::Ref<MapPiece>> MakeLevel(const std::vector<float>& lengths,
                                                    engine::Transform* parent = nullptr)
{
    std::vector<engine::Ref<MapPiece>> pieces;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        MapPiece* piece = MakeStraightPiece("Piece" + std::to_string(i), lengths[i], 4, {1.5f, 2.5f}, parent);
        if (pieces.empty())
            piece->SpawnAsStart();
        else
            piece->PositionAfter(pieces.back().Get());
        pieces.emplace_back(piece);
    }
    return pieces;
}

} // namespace worldtest
