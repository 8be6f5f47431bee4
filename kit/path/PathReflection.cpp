// Path groups as templates write them: {"paths": [{"points": [[x, y, z], ...]}, ...]}.
#include "engine/reflect/Reflect.h"
#include "kit/path/PathGroup.h"

namespace Corvid {

REFLECT_VALUE_TYPE(PathGroup::Path) { type.Field("points", &PathGroup::Path::points); }

REFLECT_VALUE_TYPE(PathGroup) { type.Field("paths", &PathGroup::paths); }

} // namespace Corvid
