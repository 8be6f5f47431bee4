#pragma once
#include "engine/core/GameObject.h"
#include "game/ui/IUIBase.h"
#include "kit/base/SingletonMono.h"

/// Base of the screens: a scene singleton with the show/hide protocol. Show runs OnShowing, then
/// activates the object, then OnShown (without checking IsShown); Hide mirrors it.
template <typename T> class UIBase : public Corvid::SingletonMono<T>, public IUIBase {
public:
    bool IsShown() const override { return this->GetGameObject()->ActiveSelf(); }
    void Show() override
    {
        OnShowing();
        this->GetGameObject()->SetActive(true);
        OnShown();
    }
    void Hide() override
    {
        OnHiding();
        this->GetGameObject()->SetActive(false);
        OnHidden();
    }
    virtual void OnShowing() {}
    virtual void OnShown() {}
    virtual void OnHiding() {}
    virtual void OnHidden() {}
};
