// Writes the seed corpus of the data-file fuzzer with the game's own writer: tables like the
// player's files, the kit's bag of values and single records.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/persistence/DataFile.h"
#include "framework/persistence/DataObjectCodec.h"
#include "tests/framework/persistence_samples.h"

namespace {

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // A file that cannot be opened leaves the stream failed and the write then does nothing, so
    // the one test at the end covers both steps. Truncating keeps the tail of a longer old seed
    // from staying behind a shorter new one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    using namespace Tandem;
    std::filesystem::path folder(argv[1]);
    // An existing folder is no error, so the corpus can be written again in place; a real failure
    // throws and ends the program.
    std::filesystem::create_directories(folder);

    // The bag mixes a plain number, text, a secured number and an empty value, so one seed leads
    // the fuzzer into several kinds of entry.
    Corvid::DataObject bag;
    bag.dict["level"] = std::int32_t{4};
    bag.dict["name"] = std::string("convoy");
    bag.dict["gold"] = SecuredDouble(12.5);
    bag.dict["none"] = std::any();
    GameData game(2);
    game.HintIndex = 1;
    game.sectorColors = {3, 1};

    // The records are encoded while this list is built, before the first file is written.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> seeds = {
        {"table-every-type.dat", EncodeRecord(persistence_samples::EveryType())},
        {"table-empty.dat", EncodeRecord(DataTable{})},
        {"table-progress.dat", EncodeRecord(DataTable{{"__level__", SecuredInt(3)},
                                                      {"__gold__", SecuredDouble(250)},
                                                      {"__xp__", SecuredDouble(17.5)},
                                                      {"_taps_", std::int64_t{42}}})},
        {"table-of-ints.dat", EncodeRecord(std::map<std::string, std::int32_t>{{"level", 3}})},
        {"data-object.dat", EncodeRecord(bag)},
        {"record-game-data.dat", EncodeRecord(game)},
        {"record-secured-float.dat", EncodeRecord(SecuredFloat(0.25f))},
        {"record-color.dat", EncodeRecord(engine::Color(1.0f, 0.5f, 0.0f, 1.0f))},
        {"record-string.dat", EncodeRecord(std::string("text"))},
        {"record-int.dat", EncodeRecord(std::int32_t{7})},
    };
    for (const auto& [name, bytes] : seeds) {
        // The first failed write ends the run with 1 and leaves the earlier seeds in place; a
        // wrong argument count gives 2.
        if (!Write(folder / name, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
            return 1;
        }
    }
    return 0;
}
