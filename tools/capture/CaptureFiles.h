#pragma once
#include <string>
#include <string_view>

/// File names for what the capture tools write. A name comes from data (a resolution's name, a
/// caller's text), so it is made a plain file name that cannot leave the directory it is joined to.
class CaptureFiles {
public:
    /// `name` with path separators, control characters and a leading dot turned into '_', cut to
    /// 200 bytes; "capture" when nothing is left. "." and ".." cannot come out of it.
    static std::string SafeFileName(std::string_view name);
    /// `directory` + "/" + the safe form of `name`.
    static std::string InDirectory(const std::string& directory, std::string_view name);
};
