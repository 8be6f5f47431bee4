#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlBackend.h"

namespace engine::gl {

/// The mesh draw states a run used, kept between launches: the next start has the driver build
/// their code while it waits for its services, before a scene first shows. A text file, a header
/// line then one state a line. A missing file is an empty list; a damaged one is ignored with a log
/// line and written again. The file is replaced whole (temporary file, then rename).
class DrawStateList {
public:
    /// Reads `path`; an empty path keeps nothing.
    explicit DrawStateList(std::string path);

    /// The states the last run used, in order.
    const std::vector<MeshDrawState>& Remembered() const { return remembered; }
    /// Writes `used` when it differs from what was read; false (logged) when it cannot.
    bool Save(const std::set<MeshDrawState>& used);

    /// The file's text for these states, and the states of a text (none when it is not one).
    static std::string Format(const std::set<MeshDrawState>& states);
    static std::optional<std::vector<MeshDrawState>> Parse(std::string_view text);

private:
    std::string path;
    std::vector<MeshDrawState> remembered;
};

} // namespace engine::gl
