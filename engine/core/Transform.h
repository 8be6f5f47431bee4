#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

enum class Space { World, Self };

/// Position, rotation and scale of a game object, and its place in the hierarchy.
class Transform final : public Component {
public:
    /// Something that keeps what follows from the object's place (a renderer's world bounds). It is
    /// told when the object or an ancestor moves, or the object's layer changes; after a move it
    /// hears of the next one only once Version() was read again, so it reads the version when it
    /// catches up (moves in between were already told).
    class Watcher {
    public:
        virtual void OnWatchedChange() = 0;
        /// A component of the object that may hear visibility joined it.
        virtual void OnVisibilityHeard() {}

    protected:
        ~Watcher() = default;
    };

    ~Transform() override;
    const char* TypeName() const override { return "Transform"; }

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value);
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion value);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value);
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 value);
    Quaternion Rotation() const;
    void SetRotation(Quaternion value);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// The world scale, ignoring skew from rotated, non-uniformly scaled parents.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

    const Matrix4x4& LocalToWorldMatrix() const;
    const Matrix4x4& WorldToLocalMatrix() const;

    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint3x4(world); }
    /// Rotation only: not affected by scale or position.
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }
    /// Rotation and scale, no position.
    Vector3 TransformVector(Vector3 local) const { return LocalToWorldMatrix().MultiplyVector(local); }
    Vector3 InverseTransformVector(Vector3 world) const { return WorldToLocalMatrix().MultiplyVector(world); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    /// Turns by `degrees` about `axis` (the transform's own axes or the world's).
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::Up());

    // Hierarchy.
    Transform* Parent() const { return parent; }
    /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    /// The direct child with that name; a path "a/b" walks down the hierarchy.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

    /// Changes whenever this transform or an ancestor moves and is never reused; lets caches
    /// (colliders, renderers) know when to recompute. O(1) while nothing moved.
    std::uint64_t Version() const;

    /// Where the object is drawn, when that is not where it is: a body interpolated between its last
    /// two physics steps is drawn at the blended pose, while game code and physics read the stepped
    /// one. Holds only until the transform (or an ancestor) moves; its children are drawn moved
    /// along with it.
    void SetRenderPose(Vector3 position, Quaternion rotation);
    /// The render pose `t` of the way from one pose to another (position lerped, rotation slerped),
    /// worked out only when the pose is asked for: without graphics nothing asks.
    void SetRenderPoseBetween(Vector3 fromPosition, Quaternion fromRotation, Vector3 toPosition, Quaternion toRotation,
                              float t);
    void ClearRenderPose() { renderPose.reset(); }
    /// The move from where the object is to where it is drawn (its own render pose or its nearest
    /// ancestor's); none when it is drawn where it is.
    std::optional<Matrix4x4> RenderOffset() const;

    void AddWatcher(Watcher* watcher);
    void RemoveWatcher(Watcher* watcher);

    /// Whether a layout reads this transform (its object has a component that lays out, a UI
    /// rectangle). Its moves, a new parent and its object's activity changes then count in
    /// LayoutRevision().
    bool InLayout() const { return inLayout; }
    /// Changes whenever something a layout reads may have changed, so a layout can tell that
    /// running again would change nothing. Never goes back to a value it had.
    static std::uint64_t LayoutRevision() { return layoutRevision; }
    /// For what a layout reads beyond transforms: a rectangle's own values.
    static void NoteLayoutChange() { ++layoutRevision; }
    /// The transforms in a layout whose position was set since they were last taken, in the order
    /// of their first such move. A position set moves no rectangle, so it does not count in
    /// LayoutRevision(): a layout with nothing else to do need look at these elements only.
    static std::vector<Transform*> TakeLayoutMoves();

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void NoteLayoutMove();
    void TellWatchers() const;
    std::vector<Transform*>& SiblingList();

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1, 1, 1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    mutable Matrix4x4 localMatrix;
    mutable bool localDirty = true;
    mutable Matrix4x4 localToWorld;
    mutable bool worldDirty = true;
    mutable Quaternion worldRotation;
    mutable bool rotationDirty = true;
    mutable Matrix4x4 worldToLocal;
    mutable bool inverseStale = true; // worldToLocal is older than localToWorld
    mutable std::uint64_t version = 0;
    mutable bool versionStale = true; // a new version is handed out on the next read
    struct RenderPose {
        Vector3 position;
        Quaternion rotation;
        std::uint64_t version; // the transform's Version() it was set for
        // Set by SetRenderPoseBetween: the two poses and the blend, until the pose is worked out.
        bool between = false;
        Vector3 toPosition;
        Quaternion toRotation;
        float t = 0.0f;
    };
    mutable std::optional<RenderPose> renderPose;
    std::vector<Watcher*> watchers;
    bool inLayout = false;
    bool layoutMoved = false; // among the moves TakeLayoutMoves() hands out
    static inline std::uint64_t layoutRevision = 0;
};

} // namespace engine
