#pragma once

namespace engine {
class GameObject;
}

/// The end screens' call to action: the button breathes in and out until the screen closes.
class ButtonPulse {
public:
    static void Start(engine::GameObject* button);
};
