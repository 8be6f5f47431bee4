#pragma once
#include "framework/ui/AbstractPopupController.h"

namespace Tandem {

/// The controller scenes use.
class PopupController : public AbstractPopupController {
public:
    const char* TypeName() const override { return "PopupController"; }
    /// The first controller of the loaded scenes, looked up again while there is none.
    static PopupController* Instance();
};

} // namespace Tandem
