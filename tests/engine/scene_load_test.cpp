/*
 * Loads scene assets by path, both at once and over several frames, and checks which objects
 * appear, in which scene and when. A blocking load reports failure as a null scene and a logged
 * error, whereas an asynchronous one finishes normally and carries the reason in its operation.
 * Frames have to be run for the asynchronous load to advance.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "tests/engine/reflect_test_types.h"

using namespace engine;
using namespace reflecttest;

namespace {

class SceneLoad : public FixtureTest {
protected:
    // The base class has already made the engine, and the builder has to be installed on it before
    // the first load.
    SceneLoad() { Resources::InstallSceneBuilder(*engine); }
    SceneManager& Scenes() { return engine->Scenes(); }
};

TEST_F(SceneLoad, BuildsTheRootsAndMovesPersistentOnesOut)
{
    Scene* scene = Scenes().LoadScene("Scenes/Test");
    // The last log entry explains a failed load; the check for an empty log keeps back() from
    // being called on an empty list.
    ASSERT_NE(scene, nullptr) << (LogSink().Entries().empty() ? "" : LogSink().Entries().back().message);
    EXPECT_EQ(scene->Name(), "Scenes/Test");
    EXPECT_EQ(Scenes().ActiveScene(), scene);
    auto roots = scene->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "Level");
    EXPECT_EQ(roots[1]->Name(), "Loose");
    EXPECT_FALSE(roots[1]->ActiveSelf());
    EXPECT_NE(roots[1]->GetComponent<Wheel>(), nullptr);

    // Manager comes from the same scene asset, yet it is listed here and not among the two roots
    // above.
    auto persistent = Scenes().PersistentScene()->GetRootGameObjects();
    ASSERT_EQ(persistent.size(), 1u);
    GameObject* manager = persistent[0];
    EXPECT_EQ(manager->Name(), "Manager");
    // References reach across the roots of one scene file.
    Wheel* wheel = GameObject::Find("Level/W")->GetComponent<Wheel>();
    EXPECT_EQ(manager->GetComponent<Car>()->front, wheel);

    // The next single load replaces the scene; the persistent object stays.
    ASSERT_NE(Scenes().LoadScene("Scenes/Other"), nullptr);
    Frames(1);
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    EXPECT_NE(GameObject::Find("Elsewhere"), nullptr);
    EXPECT_TRUE(manager->IsAlive());
}

TEST_F(SceneLoad, AsyncLoadWaitsForActivation)
{
    auto op = Scenes().LoadSceneAsync("Scenes/Test");
    // Activation is held back before the first frame runs. The load then stops at a progress of
    // 0.9 with none of its objects findable, however many frames pass.
    op->SetAllowSceneActivation(false);
    Frames(5);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    EXPECT_EQ(GameObject::Find("Manager"), nullptr);

    op->SetAllowSceneActivation(true);
    // One frame is enough once activation is allowed, because the loading itself is already
    // finished.
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Error().empty());
    ASSERT_NE(op->LoadedScene(), nullptr);
    EXPECT_NE(GameObject::Find("Level"), nullptr);
    EXPECT_NE(GameObject::Find("Manager"), nullptr);
}

TEST_F(SceneLoad, AMissingOrBadSceneFailsWithItsReason)
{
    EXPECT_EQ(Scenes().LoadScene("Scenes/Nope"), nullptr);
    EXPECT_TRUE(
        LogSink().Contains(LogLevel::Error, "Scene 'Scenes/Nope' couldn't be loaded: asset 'Scenes/Nope' not found"));
    auto op = Scenes().LoadSceneAsync("Bad/SceneNotList");
    Frames(3);
    EXPECT_TRUE(op->IsDone());
    // Just the file name and the start of the reason are compared, so the rest of the wording is
    // free to change.
    EXPECT_NE(op->Error().find("Bad/SceneNotList.json: a scene is"), std::string::npos) << op->Error();
    EXPECT_EQ(op->LoadedScene(), nullptr);
}

} // namespace
