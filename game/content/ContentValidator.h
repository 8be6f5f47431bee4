#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CarResources;
class EnemyRoadBase;
class GameBook;
class Level;
class MapPiece;
class MapResources;
class ReskinItem;
class ReskinResources;

namespace engine {
class ScopedLogCapture;
class Template;
} // namespace engine

/// `lanedash --validate`: loads every asset of the resources folder, builds every template, and
/// checks what no single file can show: that levels name pieces that exist, that roads, stops and
/// crossings meet where the numbers say, that every model has its colours, that the fixed
/// levels find their combos and that the convoy stands out on the road and the road on the ground. Each problem names
/// the file and the field.
class ContentValidator {
public:
    struct Problem {
        /// The asset's file under the resources folder ("Levels/Level05.json").
        std::string file;
        /// Where in the file ("Cross1/Road: Road.stopPathPoint"); empty when the message says it.
        std::string field;
        std::string message;

        std::string ToString() const;
    };

    /// Checks the current resources folder. Needs a running engine, since templates are built and
    /// instantiated; the log is captured meanwhile, and what loading logs becomes problems.
    std::vector<Problem> Run();
    /// Asset files read by the last run.
    int FileCount() const { return files; }

    /// The command: a headless engine with a throw-away data directory, a run, every problem and a
    /// summary line on `out`. Answers the exit code: 0 without problems, 1 with.
    static int Command(std::ostream& out);

private:
    /// The warnings and errors logged since last asked.
    std::vector<std::string> TakeLog();
    void Report(const std::string& file, const std::string& field, const std::string& message);
    /// A load error of the engine ("X.json: Root/Part: Type.field: why") under its file.
    void ReportLoadError(const std::string& name, const std::string& error);

    void LoadEverything();
    void LoadFile(const std::string& name);
    void Instantiate(const std::shared_ptr<const engine::Template>& source);
    void CheckRequiredAssets();
    void CheckPieces(const MapResources& catalogue);
    void CheckPiece(const std::string& file, const MapPiece& piece);
    void CheckCrossing(const std::string& file, const MapPiece& piece, const EnemyRoadBase& crossing);
    void CheckBook(const GameBook& book, const MapResources& catalogue);
    /// The bounds every level must keep (LevelLimits); false when the level is too large to go
    /// through piece by piece.
    bool CheckLevelLimits(const std::string& file, const Level& level, const MapResources& catalogue);
    void CheckReskin(ReskinResources& reskin);
    void CheckReskinItem(const ReskinItem& item);
    void CheckCars(const CarResources& cars, const ReskinResources* reskin);
    /// The convoy's colours against the asphalt of every piece's road, and the road against the
    /// ground of every scenery combo, in relative luminance.
    void CheckContrast(const MapResources& catalogue, const ReskinResources& reskin);
    void CheckContacts(const CarResources& cars);
    void CheckPrefabs(const MapResources* catalogue);
    void CheckSpawnConfigs();

    std::vector<Problem> problems;
    int files = 0;
    /// The log while a run lasts.
    engine::ScopedLogCapture* capture = nullptr;
    /// Some piece has a rail crossing, so the train template is needed.
    bool needsTrain = false;
};
