/*
 * Prints the tables of data files as text, reading them one after another and carrying on past a
 * file that fails, so that one unreadable file does not hide the rest.
 */
#include "framework/persistence/ShowData.h"

#include "framework/persistence/DataFile.h"
#include "framework/persistence/GameDataStorage.h"
#include "framework/persistence/SettingsDataStorage.h"

namespace Tandem {

int ShowDataCommand(const std::vector<std::string>& files, std::ostream& out, std::ostream& err)
{
    bool playerFiles = files.empty();
    std::vector<std::string> paths = files;
    if (playerFiles) paths = {DocumentPath(GameDataStorage::FileName), DocumentPath(SettingsDataStorage::FileName)};

    int result = 0;
    for (const std::string& path : paths) {
        DataFileRead<DataTable> read = ReadDataFile<DataTable>(path);
        // A missing file is excused only for the default pair, which a new player may not have
        // yet. One named by the caller goes on to the value check below.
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
