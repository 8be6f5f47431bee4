#include "tools/capture/OutputPaths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::optional<std::string> OutputPaths::DirectoryProblem(const std::string& directory)
{
    std::error_code ec;
    if (fs::exists(directory, ec) && !fs::is_directory(directory, ec)) return directory + " is not a directory";
    fs::create_directories(directory, ec);
    if (ec) return "cannot make " + directory + ": " + ec.message();
    // Only writing shows it: permissions say nothing of a read-only mount, and root passes them all.
    std::string probe = (fs::path(directory) / ".lanedash-probe-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0) return "cannot write in " + directory + ": " + std::strerror(errno);
    close(fd);
    fs::remove(probe, ec);
    return std::nullopt;
}

std::optional<std::string> OutputPaths::FileProblem(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) return path + " is a directory";
        // A device or a pipe takes the bytes and keeps nothing (/dev/full fails every write).
        if (!fs::is_regular_file(status)) return path + " is not a regular file";
        std::ofstream probe(path, std::ios::app);
        if (!probe) return "cannot write " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const fs::path parent = fs::path(path).parent_path();
    if (const auto problem = DirectoryProblem(parent.empty() ? std::string(".") : parent.string()))
        return "cannot write " + path + ": " + *problem;
    return std::nullopt;
}
