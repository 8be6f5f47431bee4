/*
 * Loads the asset that lists templates and instantiates its usable entries, counting the
 * successes.
 */
#include "startup/PreloadObjectsResource.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/text/Format.h"
#include "kit/base/SuperLog.h"

namespace Corvid {

REFLECT_TYPE(PreloadObjectsResource) { type.Field("preloadObjects", &PreloadObjectsResource::preloadObjects); }

std::shared_ptr<PreloadObjectsResource> PreloadObjectsResource::Instance()
{
    return engine::Resources::Load<PreloadObjectsResource>("PreloadObjects");
}

int PreloadObjectsResource::Preload()
{
    auto resource = Instance();
    // A missing asset and an empty list both end here, before the log line.
    if (!resource || resource->preloadObjects.empty()) return 0;
    SuperLog::Log(engine::Format("Preloading {0} objects", resource->preloadObjects.size()), nullptr, "Core",
                  engine::Color(1, 0, 1));
    int made = 0;
    for (const auto& templateRef : resource->preloadObjects)
        if (templateRef && engine::Instantiate(templateRef.Get())) ++made;
    return made;
}

} // namespace Corvid
