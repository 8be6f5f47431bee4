#pragma once
#include <array>

#include "engine/core/Object.h"
#include "game/ui/TextSetter.h"
#include "game/ui/Turntable.h"
#include "kit/base/SingletonMono.h"

namespace engine {
class GameObject;
class Image;
class Transform;
} // namespace engine

/// The garage: a carousel of the lead car's models, each turning on its own turntable, with its
/// price or "owned", and the button that buys or uses it. The first card is "surprise me", the
/// convoy's own pick of the front car and the default. Opened over the HUD before the first tap
/// and over the won screen; closed by its button or the back key.
class GarageUI : public Corvid::SingletonMono<GarageUI> {
public:
    const char* TypeName() const override { return "GarageUI"; }

    /// The carousel's cards, in order: the one in the middle, the one to its left and to its right.
    engine::Ref<engine::Image> view;
    engine::Ref<engine::Image> leftView;
    engine::Ref<engine::Image> rightView;
    engine::Ref<engine::Transform> panel;
    engine::Ref<Corvid::TextSetter> modelName;
    engine::Ref<Corvid::TextSetter> status;
    engine::Ref<Corvid::TextSetter> actionLabel;
    engine::Ref<engine::Image> actionFace;
    engine::Ref<engine::GameObject> actionButton;
    engine::Ref<Corvid::TextSetter> coins;
    engine::Ref<engine::GameObject> lockMark;
    engine::Ref<engine::GameObject> surpriseMark;
    engine::Ref<engine::GameObject> statusCoin;
    /// One child a card: the page dots.
    engine::Ref<engine::Transform> dots;
    /// Degrees a second the models turn.
    float turnSpeed = 40.0f;

    /// Opens the garage on the card in use; false without a garage in the scene.
    static bool Open();
    /// Closes an open garage (the back key); false when none is open.
    static bool Back();
    bool IsOpen() const;

    /// The card shown: 0 is "surprise me", 1 + i is model i.
    int Card() const { return card; }
    int CardCount() const;
    void ShowCard(int index);

    void OnPrevPressed();
    void OnNextPressed();
    /// Buys the card's model, or uses it.
    void OnActionPressed();
    void OnClosePressed();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Close();
    void Refresh();
    void Film(bool on);
    /// The model on card `index`: −1 for "surprise me".
    static int ModelOf(int index) { return index - 1; }

    std::array<Turntable, 3> tables;
    bool built = false;
    int card = 0;
    int chosenWhenOpened = 0;
    /// "Surprise me" shows the models in turn.
    float surpriseClock = 0.0f;
    int surpriseModel = 0;
    int frame = 0;
};
