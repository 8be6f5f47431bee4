#include "bridge/native/FileUtils.h"

#include <filesystem>

#include "bridge/native/HostCall.h"
#include "engine/app/Application.h"

using native_detail::CallHost;

namespace {

/// The data directory each cached answer was given under. The desktop host answers inside it, so a
/// new one (`--data-dir`, a test's own) asks the host again; a phone's host answers once.
std::string documentAskedUnder;
std::string temporaryAskedUnder;

bool Stale(const std::string& cached, const std::string& askedUnder)
{
    return cached.empty() || askedUnder != engine::Application::DataDirectory();
}

} // namespace

const std::string& FileUtils::GetDocumentDirectory()
{
    if (Stale(documentDirectory, documentAskedUnder)) {
        documentAskedUnder = engine::Application::DataDirectory();
        documentDirectory = CallHost("FileUtils.getDocumentDirectory", std::string(),
                                     [](IHostApp& host) { return host.FileUtilsGetDocumentDirectory(); });
    }
    return documentDirectory;
}

const std::string& FileUtils::GetTemporaryDirectory()
{
    if (Stale(temporaryDirectory, temporaryAskedUnder)) {
        temporaryAskedUnder = engine::Application::DataDirectory();
        temporaryDirectory = CallHost("FileUtils.getTemporaryDirectory", std::string(),
                                      [](IHostApp& host) { return host.FileUtilsGetTemporaryDirectory(); });
    }
    return temporaryDirectory;
}

std::string FileUtils::GetDocumentPath(const std::string& filename)
{
    return (std::filesystem::path(GetDocumentDirectory()) / filename).string();
}

std::string FileUtils::GetTemporaryPath(const std::string& filename)
{
    return (std::filesystem::path(GetTemporaryDirectory()) / filename).string();
}
