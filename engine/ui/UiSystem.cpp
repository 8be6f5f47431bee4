#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Registers the system during static initialisation; the variable exists only for that effect.
[[maybe_unused]] const bool registered = SystemRegistry::Register<UiSystem>();

// Handed to the input code as a plain function, so it has to find the system itself. It uses
// Existing, which logs nothing when no engine is running.
bool HitsUi(Vector2 screenPosition)
{
    UiSystem* system = UiSystem::Existing();
    return system && !system->RaycastAll(screenPosition).empty();
}

/// What an element inherits from the groups and masks above it.
struct Inherited {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    UiRect clip;
};

/// Visits every active element below `rt` (itself first) in drawing order, with what it inherits.
/// Objects without a RectTransform end the walk there: they are not part of the UI.
template <typename Visit> void Walk(const RectTransform* rt, Inherited state, Visit& visit)
{
    // Opacities multiply downwards: a 0.5 group inside a 0.5 group gives 0.25, or 0.5 if the inner
    // one ignores its parents. One group that does not block raycasts switches them off for
    // everything below it, unless a lower group starts afresh.
    if (const CanvasGroup* group = rt->GroupPart(); group && group->IsActiveAndEnabled()) {
        const bool fresh = group->IgnoreParentGroups();
        state.alpha = (fresh ? 1.0f : state.alpha) * group->Alpha();
        state.blocksRaycasts = (fresh || state.blocksRaycasts) && group->BlocksRaycasts();
    }
    // The visit sits between the two steps: a group affects its own element, but a mask clips only
    // what is below it. `state` is passed by value, so siblings do not see each other's changes.
    visit(rt, state);
    if (const RectMask* mask = rt->MaskPart(); mask && mask->IsActiveAndEnabled()) {
        const UiRect area = rt->ScreenRect();
        // Nested masks narrow the clip. Two that do not meet leave a zero size, which hides
        // everything below.
        state.clip = state.clipped ? UiRect::Intersect(state.clip, area) : area;
        state.clipped = true;
    }
    for (const RectTransform* child : rt->ChildRects())
        if (child->GetGameObject()->ActiveInHierarchy()) Walk(child, state, visit);
}

/// The element on `t` when a layout of `canvases` walks it: it is active and rectangles lead from
/// it up to one of theirs.
const RectTransform* WalkedElement(const Transform* t, const std::vector<Canvas*>& canvases)
{
    GameObject* go = t->GetGameObject();
    if (!go->ActiveInHierarchy()) return nullptr;
    const RectTransform* element = go->GetComponent<RectTransform>();
    for (const RectTransform* rt = element; rt;) {
        for (const Canvas* canvas : canvases)
            if (canvas->GetRectTransform() == rt) return element;
        const Transform* parent = rt->GetTransform()->Parent();
        rt = parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
    }
    return nullptr;
}

// Parents come before children, since a child's rectangle is measured from its parent's.
void LayOutBelow(const RectTransform* rt)
{
    rt->UpdateLayout();
    for (const RectTransform* child : rt->ChildRects())
        if (child->GetGameObject()->ActiveInHierarchy()) LayOutBelow(child);
}

struct GraphicDraw {
    Graphic* graphic;
    Inherited state;
    float canvasScale;
};

bool SameBatch(const DrawBatch2D& batch, const TexturePtr& texture, const Inherited& state)
{
    if (batch.texture != texture || batch.clip != state.clipped) return false;
    return !state.clipped || (batch.clipMin == state.clip.min && batch.clipMax == state.clip.Max());
}

void Emit(const GraphicDraw& item, std::vector<DrawBatch2D>& batches)
{
    Graphic* g = item.graphic;
    const UiMesh& mesh = g->Mesh();
    if (mesh.Empty()) return;
    if (item.state.clipped) {
        // Skips a graphic wholly outside its clip before any vertex is transformed. This goes by
        // the element's rectangle, not by its mesh.
        const UiRect visible = UiRect::Intersect(g->GetRectTransform()->ScreenRect(), item.state.clip);
        if (visible.Width() <= 0.0f || visible.Height() <= 0.0f) return;
    }
    const TexturePtr texture = g->MainTexture();
    // Only the last batch is a candidate. Joining an earlier one with the same texture would draw
    // this graphic beneath those added in between.
    if (batches.empty() || !SameBatch(batches.back(), texture, item.state)) {
        DrawBatch2D batch;
        batch.texture = texture;
        batch.clip = item.state.clipped;
        if (batch.clip) {
            batch.clipMin = item.state.clip.min;
            batch.clipMax = item.state.clip.Max();
        }
        batches.push_back(std::move(batch));
    }
    std::vector<Vertex2D>& out = batches.back().vertices;
    const Matrix4x4& toWorld = g->GetTransform()->LocalToWorldMatrix();
    Color multiply = g->Tint();
    // The inherited opacity changes alpha alone, and is applied here so that a fading group needs
    // no mesh rebuilt.
    multiply.a *= item.state.alpha;
    for (const UiVertex& v : mesh.Vertices()) {
        const Vector3 p = toWorld.MultiplyPoint3x4({v.position.x, v.position.y, 0.0f});
        out.push_back({{p.x, p.y}, v.uv, v.color * multiply});
    }
}

} // namespace

// The hit test is a single global hook, set here and cleared by the destructor so that input does
// not keep calling it afterwards.
UiSystem::UiSystem() : events(*this) { SetUiHitTest(&HitsUi); }

UiSystem::~UiSystem() { SetUiHitTest(nullptr); }

UiSystem* UiSystem::Current()
{
    if (!Engine::HasCurrent()) {
        Log::Error("UI: no engine is running");
        return nullptr;
    }
    return Engine::Current().System<UiSystem>();
}

UiSystem* UiSystem::Existing() { return Engine::HasCurrent() ? Engine::Current().System<UiSystem>() : nullptr; }

void UiSystem::AddCanvas(Canvas* canvas)
{
    // Adding a canvas twice has no effect; a duplicate would be drawn and tested twice.
    if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) canvases.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases, canvas); }

std::vector<Canvas*> UiSystem::SortedCanvases() const
{
    std::vector<Canvas*> out;
    for (Canvas* canvas : canvases)
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) out.push_back(canvas);
    // Equal sort orders fall back to the enable sequence, so the canvas with the higher sequence
    // is on top and the order does not vary between calls.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
        return a->EnableSequence() < b->EnableSequence();
    });
    return out;
}

void UiSystem::Layout()
{
    std::vector<Canvas*> sorted = SortedCanvases();
    if (laidOut && sorted == laidOutCanvases && Transform::LayoutRevision() == laidOutRevision) {
        // Nothing an element's place depends on changed since: only the screen may have.
        for (Canvas* canvas : sorted) canvas->FitToScreen();
        if (Transform::LayoutRevision() == laidOutRevision) {
            // Elements moved through their transforms (tweens) take the move as their anchored
            // position; that moves no rectangle, so nothing else needs a look.
            for (const Transform* moved : Transform::TakeLayoutMoves())
                if (const RectTransform* rt = WalkedElement(moved, sorted)) rt->UpdateLayout();
            Transform::TakeLayoutMoves(); // what those layouts wrote themselves
            laidOutRevision = Transform::LayoutRevision();
            return;
        }
    }
    for (Canvas* canvas : sorted) {
        canvas->FitToScreen();
        if (const RectTransform* rt = canvas->GetRectTransform()) LayOutBelow(rt);
    }
    // A layout changes only what it has laid out already: a second one now would change nothing.
    Transform::TakeLayoutMoves();
    laidOut = true;
    laidOutCanvases = std::move(sorted);
    laidOutRevision = Transform::LayoutRevision();
}

// Works in three steps: collect the visible graphics in drawing order, prepare all their meshes,
// then emit. No mesh may be emitted before both preparing passes are over, or it could hold
// outdated glyph positions.
void UiSystem::BuildDrawList(DrawList2D& list)
{
    std::vector<GraphicDraw> items;
    for (Canvas* canvas : SortedCanvases()) {
        const RectTransform* rt = canvas->GetRectTransform();
        if (!rt) continue;
        const float scale = canvas->ScaleFactor();
        auto collect = [&](const RectTransform* element, const Inherited& state) {
            Graphic* g = element->GraphicPart();
            if (g && g->IsActiveAndEnabled() && state.alpha > 0.0f) items.push_back({g, state, scale});
        };
        Walk(rt, Inherited{}, collect);
    }
    // Twice: a label that adds glyphs to a font atlas may move the glyphs of labels built before
    // it, and those rebuild on the second pass (the others are up to date and cost nothing).
    for (int pass = 0; pass < 2; ++pass)
        for (const GraphicDraw& item : items) item.graphic->PrepareMesh(item.canvasScale);

    std::vector<DrawBatch2D> batches;
    for (const GraphicDraw& item : items) Emit(item, batches);
    for (DrawBatch2D& batch : batches) list.Add(std::move(batch));
}

std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 screenPosition)
{
    // Callers may ask at any time, so the layout is brought up to date before testing.
    Layout();
    std::vector<RaycastResult> hits;
    int depth = 0;
    for (Canvas* canvas : SortedCanvases()) {
        const RectTransform* rt = canvas->GetRectTransform();
        if (!rt) continue;
        const int order = canvas->SortOrder();
        auto test = [&](const RectTransform* element, const Inherited& state) {
            // Counted for every visited element, even one that cannot be hit, and carried on
            // across canvases, so a larger depth means drawn later.
            ++depth;
            Graphic* g = element->GraphicPart();
            if (!g || !state.blocksRaycasts || !g->RaycastTarget() || !g->IsActiveAndEnabled()) return;
            if (state.clipped && !state.clip.Contains(screenPosition)) return;
            if (!g->HitTest(screenPosition)) return;
            hits.push_back({g->GetGameObject(), g, order, depth});
        };
        Walk(rt, Inherited{}, test);
    }
    // Hits were gathered in drawing order; reversed, the topmost comes first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UiSystem::Update()
{
    Layout();
    events.ProcessFingers(Input::Fingers());
}

void UiSystem::LateUpdate()
{
    Layout();
    // Without graphics nothing is drawn: no meshes, no list (hit tests need only the layout).
    if (!RenderSystem::HasGraphics()) return;
    // The UI is the list's only producer: start it afresh each frame (the render system draws and
    // clears it, but a frame may build it more than once, as tools do).
    DrawList2D::Current().Clear();
    BuildDrawList(DrawList2D::Current());
}

} // namespace engine
