/*
 * Fetches the document and temporary directories from the host when first needed, keeps them, and
 * builds file paths under them.
 */
#include "shell/native/FileUtils.h"

#include <filesystem>

#include "shell/native/HostCall.h"

using native_detail::CallHost;

const std::string& FileUtils::GetDocumentDirectory()
{
    // Empty means not fetched yet, so an empty answer is not final: the next call asks again.
    if (documentDirectory.empty())
        documentDirectory = CallHost("FileUtils.getDocumentDirectory", std::string(),
                                     [](IHostApp& host) { return host.FileUtilsGetDocumentDirectory(); });
    return documentDirectory;
}

const std::string& FileUtils::GetTemporaryDirectory()
{
    if (temporaryDirectory.empty())
        temporaryDirectory = CallHost("FileUtils.getTemporaryDirectory", std::string(),
                                      [](IHostApp& host) { return host.FileUtilsGetTemporaryDirectory(); });
    return temporaryDirectory;
}

std::string FileUtils::GetDocumentPath(const std::string& filename)
{
    // Pass a relative name: joining an absolute path would discard the directory.
    return (std::filesystem::path(GetDocumentDirectory()) / filename).string();
}

std::string FileUtils::GetTemporaryPath(const std::string& filename)
{
    return (std::filesystem::path(GetTemporaryDirectory()) / filename).string();
}
