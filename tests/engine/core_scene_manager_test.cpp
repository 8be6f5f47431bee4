/*
 * Checks scene loading, both immediate and asynchronous, with a builder function in place of real
 * assets. The manager calls the builder with a scene name and an empty scene to fill; the tests
 * then look for the root object it creates, the list of loaded scenes and the reported errors.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class SceneManagerTest : public testsupport::EngineTest {
protected:
    SceneManagerTest()
    {
        // Returning false with the error text filled in is how a builder reports failure. The
        // counter is raised only for scenes that were built.
        engine->Scenes().SetSceneBuilder([this](const std::string& name, Scene& into, std::string& error) {
            if (name == "Broken") {
                error = "bad asset";
                return false;
            }
            ++built;
            GameObject::Create(name + "Root", &into);
            return true;
        });
    }
    int built = 0;
};

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsPersistentObjects)
{
    SceneManager& sm = engine->Scenes();
    sm.LoadScene("Boot");
    GameObject* keeper = GameObject::Create("keeper");
    // Has to precede the next single load, which would otherwise destroy the keeper along with
    // Boot.
    Object::DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
    // raw pointer would dangle.
    Ref<GameObject> bootRoot(GameObject::Find("BootRoot"));
    sm.LoadScene("Game");
    EXPECT_FALSE(bootRoot);
    EXPECT_EQ(sm.ActiveScene()->Name(), "Game");
    Frames(1);
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(keeper->GetScene(), sm.PersistentScene());
    // The persistent scene holds the keeper but is not counted among the loaded scenes.
    EXPECT_EQ(sm.LoadedScenes().size(), 1u);
    sm.LoadScene("Extra", LoadSceneMode::Additive);
    EXPECT_EQ(sm.LoadedScenes().size(), 2u);
    EXPECT_EQ(sm.ActiveScene()->Name(), "Game");
}

TEST_F(SceneManagerTest, AsyncLoadHoldsActivationBack)
{
    auto op = engine->Scenes().LoadSceneAsync("Game");
    op->SetAllowSceneActivation(false);
    Frames(5);
    // Progress stops at 0.9 while activation is held back; the builder runs only after it is
    // allowed.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(GameObject::Find("GameRoot"), nullptr) << "nothing is created while held back";
    bool completed = false;
    op->completed = [&](AsyncOperation&) { completed = true; };
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
    EXPECT_EQ(built, 1);
}

TEST_F(SceneManagerTest, FailedLoadIsReportedAndLeavesNoScene)
{
    EXPECT_EQ(engine->Scenes().LoadScene("Broken"), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "bad asset"));
    auto op = engine->Scenes().LoadSceneAsync("Broken", LoadSceneMode::Additive);
    Frames(2);
    // A failed operation also counts as done, so a caller has to look at Error to tell failure
    // from success.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Error(), "bad asset");
    EXPECT_EQ(engine->Scenes().GetSceneByName("Broken"), nullptr);
}

} // namespace
