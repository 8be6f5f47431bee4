/*
 * Pins down when a destroyed object disappears. After an undelayed Destroy, handles and lookups
 * stop seeing the object at once, while OnDestroy and the freeing of memory wait for the end of
 * the frame; DestroyImmediate does it all on the spot. The tests build objects in the fixture's
 * engine, destroy some, step time with Frames and compare the registry, the Ref handles and
 * destroyedCount. That counter is shared by the whole file, so the fixture's constructor zeroes it
 * before each test body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

int destroyedCount = 0;

class Counted : public Component {
public:
    void OnDestroy() override { ++destroyedCount; }
};

class DestroyTest : public testsupport::EngineTest {
protected:
    DestroyTest() { destroyedCount = 0; }
};

TEST_F(DestroyTest, HandlesReadAsNoneOnceDestroyedButMemoryLivesToTheEndOfTheFrame)
{
    GameObject* go = GameObject::Create("car");
    auto* c = go->AddComponent<Counted>();
    Ref<GameObject> goRef(go);
    Ref<Counted> cRef(c);
    Object::Destroy(go);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(cRef);
    EXPECT_EQ(destroyedCount, 0);
    EXPECT_EQ(go->Name(), "car") << "still readable during the frame";
    Frames(1);
    EXPECT_EQ(destroyedCount, 1);
    EXPECT_EQ(engine->AllGameObjects().size(), 0u);
}

TEST_F(DestroyTest, ChildrenAndComponentsGoWithTheirObject)
{
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    GameObject* grandchild = GameObject::Create("grandchild");
    child->GetTransform()->SetParent(root->GetTransform());
    grandchild->GetTransform()->SetParent(child->GetTransform());
    // One Counted on each of the three levels makes the final count of 3 proof that OnDestroy
    // reached the grandchild too, with no frame run in between.
    for (GameObject* g : {root, child, grandchild}) g->AddComponent<Counted>();
    Ref<GameObject> grandRef(grandchild);
    Object::DestroyImmediate(root);
    EXPECT_FALSE(grandRef);
    EXPECT_EQ(destroyedCount, 3);
    EXPECT_TRUE(engine->AllGameObjects().empty());
}

TEST_F(DestroyTest, ObjectsKeepTheirCreationOrderThroughFreesAndNewcomers)
{
    // Freed one at a time (as traffic goes), with newcomers in between: the registry, and what is
    // found by type, stay in creation order whether or not the freed places were closed yet.
    std::vector<GameObject*> expected;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("car " + std::to_string(i));
        go->AddComponent<Counted>();
        expected.push_back(go);
    }
    auto names = [](const std::vector<GameObject*>& list) {
        std::vector<std::string> out;
        for (const GameObject* go : list) out.push_back(go->Name());
        return out;
    };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        GameObject* gone = expected[static_cast<std::size_t>(round % 3)];
        // Taken out before the object is freed, because names() dereferences every pointer left in
        // the list. With one out and one in, the list stays at 12 entries. Rounds 0, 1 and 2
        // remove car 0, car 2 and car 4, since each index applies to a list that has already
        // shifted.
        std::erase(expected, gone);
        Object::DestroyImmediate(gone);
        GameObject* made = GameObject::Create("newcomer " + std::to_string(round));
        made->AddComponent<Counted>();
        expected.push_back(made);
        EXPECT_EQ(names(engine->AllGameObjects()), names(expected));
        std::vector<GameObject*> found;
        for (Counted* c : engine->FindObjectsOfType<Counted>()) found.push_back(c->GetGameObject());
        EXPECT_EQ(names(found), names(expected));
        EXPECT_EQ(engine->FindObjectOfType<Counted>()->GetGameObject(), expected.front());
    }
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject)
{
    GameObject* go = GameObject::Create("go");
    auto* c = go->AddComponent<Counted>();
    Object::Destroy(c);
    EXPECT_EQ(go->GetComponent<Counted>(), nullptr) << "a destroyed component is not found any more";
    Frames(1);
    EXPECT_EQ(destroyedCount, 1);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_EQ(go->Components().size(), 1u) << "only the transform is left";
}

TEST_F(DestroyTest, TransformCannotBeDestroyedAlone)
{
    GameObject* go = GameObject::Create("go");
    Object::Destroy(go->GetTransform());
    Frames(1);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "Transform"));
}

TEST_F(DestroyTest, DelayedDestroyWaitsForGameTime)
{
    GameObject* go = GameObject::Create("go");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // 0.5 s is 30 frames of 1/60 s. After 29 frames (0.483 s) the object must still live, and
    // after 31 (0.517 s) it must be gone; rounding could tip frame 30 either way, so the checks
    // stay clear of it.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyFromInsideUpdateOfAnotherObject)
{
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override { Object::Destroy(victim.Get()); }
    };
    struct Victim : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Killer>()->victim = b;
    auto* v = b->AddComponent<Victim>();
    Ref<Victim> vRef(v);
    // One frame is enough: a's Update queues b, and the end of that frame removes it, which leaves
    // the killer's own object as the single survivor.
    Frames(1);
    EXPECT_FALSE(vRef);
    EXPECT_EQ(engine->AllGameObjects().size(), 1u);
}

TEST_F(DestroyTest, OnDestroyMayDestroyMore)
{
    struct Chain : Component {
        Ref<GameObject> next;
        void OnDestroy() override
        {
            ++destroyedCount;
            Object::Destroy(next.Get());
        }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Chain>()->next = b;
    b->AddComponent<Counted>();
    Object::Destroy(a);
    // b is queued while a's destruction is being carried out, yet the same frame must finish both:
    // one count comes from Chain, the other from the Counted on b.
    Frames(1);
    EXPECT_EQ(destroyedCount, 2);
    EXPECT_TRUE(engine->AllGameObjects().empty());
}

TEST_F(DestroyTest, FindObjectOfTypeSkipsDestroyedAndHonoursInactive)
{
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Counted>();
    GameObject* b = GameObject::Create("b");
    auto* cb = b->AddComponent<Counted>();
    b->SetActive(false);
    Object::Destroy(a);
    // No frame has run, so a is only marked as destroyed, and b is inactive: the plain search has
    // nothing to return. Passing true admits inactive objects but still not the destroyed one.
    EXPECT_EQ(engine->FindObjectOfType<Counted>(), nullptr);
    EXPECT_EQ(engine->FindObjectOfType<Counted>(true), cb);
}

} // namespace
