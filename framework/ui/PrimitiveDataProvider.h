#pragma once
#include <string>

#include "engine/math/Vector.h"
#include "framework/persistence/Secured.h"
#include "framework/ui/DataProvider.h"

namespace Tandem {

/// Provides itself: a handful of plain values set in the asset. `TriggerChanged` announces an edit.
class PrimitiveDataProvider : public DataProvider {
public:
    const char* TypeName() const override { return "PrimitiveDataProvider"; }

    int anInt = 0;
    float aFloat = 0.0f;
    double aDouble = 0.0;
    bool aBool = false;
    engine::Vector2 vector2;
    engine::Vector3 vector3;
    engine::Vector4 vector4;
    SecuredInt securedInt;
    SecuredLong securedLong;
    SecuredDouble securedDouble;
    std::string aString;
    char aChar = '\0';

    void TriggerChanged() { RaiseDataChanged(GetData()); }

    engine::TypeDesc GetDataType() const override;
    engine::Value GetData() const override;
};

} // namespace Tandem
