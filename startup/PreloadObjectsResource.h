#pragma once
#include <memory>
#include <vector>

#include "engine/resources/TemplateRef.h"

namespace Corvid {

/// The configuration asset "PreloadObjects": templates instantiated once the first scene has loaded
/// (long-lived helpers the game wants from the start).
class PreloadObjectsResource {
public:
    std::vector<engine::TemplateRef<>> preloadObjects;

    /// The cached asset; none when there is none.
    static std::shared_ptr<PreloadObjectsResource> Instance();
    /// The preloading hook: when the asset lists templates, logs "Preloading {0} objects" and
    /// instantiates them in list order. Answers how many were made.
    static int Preload();
};

} // namespace Corvid
