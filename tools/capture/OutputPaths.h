#pragma once
#include <optional>
#include <string>

/// Checks of the places a tool run writes to, made before the run starts so that a run of minutes
/// never ends in "cannot write". Each answers what is wrong, naming the path, or none.
class OutputPaths {
public:
    /// A directory that exists (made when missing) and takes new files.
    static std::optional<std::string> DirectoryProblem(const std::string& directory);
    /// A file that can be written: a regular file that opens for writing, or a new one in a
    /// directory that takes files. Nothing already there is changed.
    static std::optional<std::string> FileProblem(const std::string& path);
};
