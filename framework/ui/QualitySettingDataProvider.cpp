/*
 * Points the static provider at the engine's reflected quality settings, so binding paths begin at
 * that type's static members.
 */
#include "framework/ui/QualitySettingDataProvider.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/QualitySettings.h"

namespace Tandem {

const engine::TypeInfo* QualitySettingDataProvider::StaticType() const
{
    return engine::TypeOf<engine::QualitySettings>();
}

REFLECT_TYPE(QualitySettingDataProvider, StaticDataProvider) {}

} // namespace Tandem
