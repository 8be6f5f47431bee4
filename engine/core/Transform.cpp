/*
 * Holds each object's local pose and its place in the hierarchy, and works out world values only
 * when they are read. Setters change the local part and call MarkDirty, which tells the watchers
 * and makes the subtree's caches stale; the matrix, rotation and version getters refresh a
 * transform together with its stale ancestors. MarkDirty and Version rely on the resulting rule
 * that a fresh value has fresh ancestors. Render poses are tied to a version, so any later move
 * makes them ignored. Position changes of transforms in a layout are queued until TakeLayoutMoves
 * collects them.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Versions come from one counter, so a version is never handed out twice.
std::uint64_t lastVersion = 0;

// Never freed: a transform may outlive the statics of this file.
std::vector<Transform*>& LayoutMoves()
{
    static auto* moves = new std::vector<Transform*>();
    return *moves;
}
} // namespace

void Transform::MarkDirty()
{
    // A transform whose matrix, rotation and version are all stale has stale descendants already:
    // they can only be computed or read through it.
    if (worldDirty && versionStale && rotationDirty) return;
    worldDirty = true;
    versionStale = true;
    rotationDirty = true;
    // Watchers hear of the first change only: until the matrix, rotation or version is read again,
    // further changes return above.
    TellWatchers();
    for (Transform* child : children) child->MarkDirty();
}

Transform::~Transform()
{
    // The queue holds raw pointers, so a transform still in it must leave before its memory goes.
    if (layoutMoved) std::erase(LayoutMoves(), this);
}

void Transform::NoteLayoutMove()
{
    if (layoutMoved) return;
    layoutMoved = true;
    LayoutMoves().push_back(this);
}

std::vector<Transform*> Transform::TakeLayoutMoves()
{
    std::vector<Transform*> taken;
    // The swap empties the queue and the cleared flags let each transform queue again, so moves
    // made from here on belong to the next call.
    taken.swap(LayoutMoves());
    for (Transform* t : taken) t->layoutMoved = false;
    return taken;
}

void Transform::TellWatchers() const
{
    // This walks the live list, so OnWatchedChange must not add or remove watchers of this
    // transform.
    for (Watcher* watcher : watchers) watcher->OnWatchedChange();
}

void Transform::AddWatcher(Watcher* watcher)
{
    if (std::find(watchers.begin(), watchers.end(), watcher) == watchers.end()) watchers.push_back(watcher);
}

void Transform::RemoveWatcher(Watcher* watcher) { std::erase(watchers, watcher); }

std::uint64_t Transform::Version() const
{
    // With lastVersion at 7 and this transform and its parent stale, this one gets 8 and the
    // parent 9; the walk stops at the first fresh ancestor.
    if (versionStale) {
        // A fresh transform has fresh ancestors: the stale ones form a chain from here upwards.
        for (const Transform* t = this; t && t->versionStale; t = t->parent) {
            t->version = ++lastVersion;
            t->versionStale = false;
        }
    }
    return version;
}

void Transform::SetRenderPose(Vector3 position, Quaternion rotation)
{
    renderPose = RenderPose{position, rotation.Normalized(), Version(), false, {}, {}, 0.0f};
}

void Transform::SetRenderPoseBetween(Vector3 fromPosition, Quaternion fromRotation, Vector3 toPosition,
                                     Quaternion toRotation, float t)
{
    // Only the two ends are stored; RenderOffset blends them when first asked, so a pose nobody
    // draws costs no interpolation.
    renderPose = RenderPose{fromPosition, fromRotation, Version(), true, toPosition, toRotation, t};
}

std::optional<Matrix4x4> Transform::RenderOffset() const
{
    for (const Transform* t = this; t; t = t->parent) {
        // The nearest transform with a current pose decides for everything below it. A pose whose
        // version differs was set before a later move and is passed over.
        if (!t->renderPose || t->renderPose->version != t->Version()) continue;
        if (RenderPose& pose = *t->renderPose; pose.between) {
            pose.position = Vector3::Lerp(pose.position, pose.toPosition, pose.t);
            pose.rotation = Quaternion::Slerp(pose.rotation, pose.toRotation, pose.t).Normalized();
            // The blend replaces the start pose, so it must happen once: from 0 to 10 with t 0.25
            // gives 2.5, and a second pass would give 4.375.
            pose.between = false;
        }
        const Matrix4x4 shown = Matrix4x4::TRS(t->renderPose->position, t->renderPose->rotation, Vector3::One());
        const Matrix4x4 stepped = Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One());
        // The offset goes on the left of a world matrix and carries it from the stepped pose to
        // the shown one. Unrotated, with x stepped to 10 and shown at 9.5, it is a shift of -0.5.
        // Scale is left out of both, so the offset is a rigid motion.
        return shown * stepped.Inverse();
    }
    return std::nullopt;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const
{
    if (worldDirty) {
        // Children of a moving object keep their own part: only the product is new.
        if (localDirty) {
            localMatrix = Matrix4x4::TRS(localPosition, localRotation, localScale);
            localDirty = false;
        }
        localToWorld = parent ? parent->LocalToWorldMatrix() * localMatrix : localMatrix;
        worldDirty = false;
        inverseStale = true;
    }
    return localToWorld;
}

// Parents of moving bodies are asked for it at every write-back of a child.
const Matrix4x4& Transform::WorldToLocalMatrix() const
{
    const Matrix4x4& world = LocalToWorldMatrix();
    if (inverseStale) {
        worldToLocal = world.Inverse();
        inverseStale = false;
    }
    return worldToLocal;
}

void Transform::SetLocalPosition(Vector3 value)
{
    localPosition = value;
    localDirty = true;
    if (inLayout) NoteLayoutMove();
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion value)
{
    localRotation = value.Normalized();
    localDirty = true;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 value)
{
    localScale = value;
    localDirty = true;
    MarkDirty();
}

Vector3 Transform::Position() const { return parent ? LocalToWorldMatrix().GetPosition() : localPosition; }

void Transform::SetPosition(Vector3 value)
{
    localPosition = parent ? parent->InverseTransformPoint(value) : value;
    localDirty = true;
    if (inLayout) NoteLayoutMove();
    MarkDirty();
}

// Kept like the world matrix: bodies write their poses back through it, under deep hierarchies.
Quaternion Transform::Rotation() const
{
    if (rotationDirty) {
        worldRotation = parent ? parent->Rotation() * localRotation : localRotation;
        rotationDirty = false;
    }
    return worldRotation;
}

void Transform::SetRotation(Quaternion value)
{
    // Takes the parent's turn out of the world rotation: 120 degrees wanted under a parent at 90,
    // about the same axis, leaves 30.
    localRotation = (parent ? Quaternion::Inverse(parent->Rotation()) * value : value).Normalized();
    localDirty = true;
    MarkDirty();
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate below a rotated
// parent with uneven scale.
Vector3 Transform::LossyScale() const { return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale; }

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation)
{
    SetRotation(rotation);
    SetPosition(position);
}

void Transform::Translate(Vector3 delta, Space relativeTo)
{
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo)
{
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo)
{
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees)
{
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point, then the object itself: at (1,0,0), 180 degrees about Y
    // around the origin leads to (-1,0,0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
{
    Vector3 direction = worldPosition - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp)
{
    if (target) LookAt(target->Position(), worldUp);
}

std::vector<Transform*>& Transform::SiblingList()
{
    return parent ? parent->children : GetGameObject()->GetScene()->roots;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("Cannot parent \"" + Name() + "\" under its own descendant \"" + newParent->Name() + "\"");
        return;
    }
    // The world pose and the old sibling list both depend on `parent`, so they are read before it
    // changes.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    if (inLayout) NoteLayoutChange();

    auto& oldList = SiblingList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent = newParent;
    GameObject* go = GetGameObject();
    if (newParent) {
        newParent->children.push_back(this);
        if (newParent->GetGameObject()->GetScene() != go->GetScene())
            go->MoveToScene(newParent->GetGameObject()->GetScene());
    } else {
        go->GetScene()->roots.push_back(this);
    }
    worldDirty = false; // force the recursive mark below to reach every descendant
    versionStale = false;
    rotationDirty = false;
    MarkDirty();
    if (worldPositionStays) {
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        Vector3 parentScale = newParent ? newParent->LossyScale() : Vector3::One();
        // World scale 6 under a parent of scale 2 becomes local 3. An axis where the parent's
        // scale is 0 cannot be divided and takes the world scale itself.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    // Runs last, so the callbacks it triggers see the final parent, scene and pose.
    go->RefreshActive();
}

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

Transform* Transform::GetChild(int index) const
{
    return index >= 0 && index < ChildCount() ? children[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::Find(const std::string& path) const
{
    const Transform* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        // Only direct children are compared, and the first live match is final: if two are named
        // "A" and only the second holds "B", "A/B" finds none. An empty part, as after a trailing
        // slash, looks for a child with an empty name.
        for (Transform* child : current->children)
            if (child->IsAlive() && child->Name() == part) {
                next = child;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const
{
    auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index)
{
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The index counts the list without this transform: moving A to 1 in A, B, C gives B, A, C.
    // Values out of range go to the nearest end.
    std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// The size is one too many once this transform is taken out, and the clamp brings it back to the
// end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

bool Transform::IsChildOf(const Transform* ancestor) const
{
    // The walk starts at this transform, so it counts as a child of itself; a null ancestor gives
    // false.
    for (const Transform* t = this; t; t = t->parent)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachChildren()
{
    // SetParent erases from `children`, so the loop needs its own copy.
    auto copy = children;
    for (Transform* child : copy) child->SetParent(nullptr, true);
}

} // namespace engine
