/*
 * Registers the abstract base that the concrete static providers name as their parent.
 */
#include "framework/ui/StaticDataProvider.h"

#include "engine/reflect/Reflect.h"

namespace Tandem {

REFLECT_TYPE(StaticDataProvider, DataProvider) {}

} // namespace Tandem
