/*
 * Prints the entries of saved data files as tab-separated lines of key, type and value, and
 * returns 0 or 1 as the result. Files with the settings database's extension are read through
 * engine::Prefs, the others as a DataTable. A file that fails does not stop the ones after it.
 */
#include "framework/persistence/ShowData.h"

#include <algorithm>
#include <filesystem>

#include "engine/prefs/Prefs.h"
#include "framework/persistence/DataFile.h"
#include "framework/persistence/GameDataStorage.h"
#include "framework/persistence/SettingsDataStorage.h"

namespace Tandem {
namespace {

// Goes by the extension alone; the file is not opened, so a renamed database would be read as a
// data table.
bool IsSettingsDatabase(const std::string& path)
{
    return std::filesystem::path(path).extension() == std::filesystem::path(engine::Prefs::FileName).extension();
}

/// The settings database's entries, in the data files' layout.
int ShowSettingsDatabase(const std::string& path, bool playerFile, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    // With an error code, exists returns false instead of throwing. A missing file is normal just
    // for the player's own set; one named by the caller goes on to ReadAll.
    if (playerFile && !std::filesystem::exists(path, ec)) {
        out << path << ": no file (nothing saved yet)\n";
        return 0;
    }
    std::string error;
    auto entries = engine::Prefs::ReadAll(path, error);
    if (!entries) {
        err << path << ": cannot read: " << error << '\n';
        return 1;
    }
    out << path << ": " << entries->size() << (entries->size() == 1 ? " entry\n" : " entries\n");
    for (const engine::Prefs::Entry& entry : *entries)
        out << QuotedText(entry.key) << '\t' << entry.type << '\t'
            << (entry.type == "string" ? QuotedText(entry.text) : entry.text) << '\n';
    return 0;
}

} // namespace

int ShowDataCommand(const std::vector<std::string>& files, std::ostream& out, std::ostream& err)
{
    // No names given means the player's own three files.
    bool playerFiles = files.empty();
    std::vector<std::string> paths = files;
    if (playerFiles)
        paths = {DocumentPath(GameDataStorage::FileName), DocumentPath(SettingsDataStorage::FileName),
                 DocumentPath(engine::Prefs::FileName)};

    int result = 0;
    for (const std::string& path : paths) {
        if (IsSettingsDatabase(path)) {
            // The maximum keeps an earlier failure from being overwritten by a later success.
            result = std::max(result, ShowSettingsDatabase(path, playerFiles, out, err));
            continue;
        }
        DataFileRead<DataTable> read = ReadDataFile<DataTable>(path);
        // Damage sets the result to 1 but does not skip the file: if a value was still read, its
        // entries are printed below.
        if (!read.damaged.empty()) {
            err << read.damaged << '\n';
            result = 1;
        }
        // Must come before the check for a value, or a player who has saved nothing could get an
        // error.
        if (read.missing && playerFiles) {
            out << path << ": no file (nothing saved yet)\n";
            continue;
        }
        if (!read.value) {
            err << path << ": cannot read: " << read.error << " (" << read.where << ")\n";
            result = 1;
            continue;
        }
        out << path << ": " << read.value->size() << (read.value->size() == 1 ? " entry\n" : " entries\n");
        for (const auto& [key, value] : *read.value)
            out << QuotedText(key) << '\t' << DataValueTypeName(value) << '\t' << DataValueText(value) << '\n';
    }
    return result;
}

} // namespace Tandem
