#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace Tandem {

/// `lanedash --show-data [FILE]`: lists each data file's table, one entry a line as key, value
/// type and value (tab-separated; texts quoted), and answers 0. With no file it lists the
/// player's files, "data.dat" and "settings.dat" in the data directory, and the settings database
/// "prefs.sqlite" (a file not written yet is said so); a FILE ending in ".sqlite" is read as a
/// settings database. A file that cannot be read is reported on `err` with the reason, and the
/// answer is then 1.
int ShowDataCommand(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

} // namespace Tandem
