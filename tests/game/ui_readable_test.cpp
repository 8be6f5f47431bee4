#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

namespace {

class Readable : public testsupport::EngineTest {};

// The canvas is laid out from a 1080x1920 reference, so on a small 540x960 phone every size is
// halved: 48 reference units are the 24 pixels below which a label is hard to read.
TEST_F(Readable, EveryLabelOfThePlayersScreensIsAtLeast24PixelsAt540x960)
{
    constexpr int smallest = 48;
    auto* canvas = engine::RectTransform::Create("UI");
    canvas->GetGameObject()->AddComponent<engine::Canvas>();
    for (const char* screen :
         {"HUD", "WonScreen", "LostScreen", "Garage", "SettingsPopup", "ScorePopup", "EmojiBubble"}) {
        engine::GameObject* made = engine::Instantiate(std::string("Templates/UI/") + screen, canvas->GetTransform());
        ASSERT_NE(made, nullptr) << screen;
        for (const engine::Text* text : made->GetComponentsInChildren<engine::Text>(true)) {
            EXPECT_GE(text->FontSize(), smallest)
                << screen << ": " << text->GetGameObject()->Name() << " \"" << text->GetText() << "\"";
            if (text->BestFit()) {
                EXPECT_GE(text->BestFitMinSize(), smallest) << screen << ": " << text->GetGameObject()->Name();
            }
        }
    }
}

} // namespace
