#include "tools/autoplay/ReplayFile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/session/Garage.h"

namespace {

using nlohmann::json;

/// Replays come from anywhere: nothing larger is read.
constexpr std::uintmax_t MaxFileSize = 256u * 1024u * 1024u;

json InputJson(const PlayerInput& input)
{
    json j{{"frame", input.frame}, {"input", PlayerInput::KindName(input.kind)}};
    switch (input.kind) {
    case PlayerInput::Kind::FingerDown:
    case PlayerInput::Kind::FingerMove:
    case PlayerInput::Kind::FingerUp:
        j["finger"] = input.finger;
        j["x"] = input.position.x;
        j["y"] = input.position.y;
        break;
    case PlayerInput::Kind::Play:
        j["level"] = input.level;
        j["seed"] = input.seed;
        break;
    default: break;
    }
    return j;
}

template <typename T> T Read(const json& j, const char* key, T fallback)
{
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? fallback : it->get<T>();
}

} // namespace

bool ReplayFile::Save(const std::string& path, std::string& error) const
{
    json j;
    j["format"] = "lanedash-replay";
    j["version"] = Version;
    j["seed"] = seed ? json(*seed) : json(nullptr);
    j["level"] = level ? json(*level) : json(nullptr);
    j["controlType"] = controlType;
    j["player"] = player;
    j["planned"] = planned;
    j["progress"] = {{"lastFinishedLevel", lastFinishedLevel},
                     {"lastPlayedLevel", lastPlayedLevel},
                     {"coins", coins},
                     {"powerupCounted", powerupCounted},
                     {"leadModel", leadModel}};
    j["frames"] = frames;
    if (!frameTimes.empty()) j["frameTimes"] = frameTimes;
    j["inputs"] = json::array();
    for (const PlayerInput& input : inputs) j["inputs"].push_back(InputJson(input));
    j["events"] = json::array();
    for (const auto& event : events) j["events"].push_back({{"frame", event.frame}, {"event", event.text}});
    j["results"] = results;
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << j.dump(1) << '\n';
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string& error)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return std::nullopt;
    }
    if (size > MaxFileSize) {
        error = path + ": larger than a replay can be";
        return std::nullopt;
    }
    std::ifstream in(path);
    try {
        const json j = json::parse(in);
        if (Read<std::string>(j, "format", "") != "lanedash-replay") throw std::runtime_error("not a replay file");
        if (Read<int>(j, "version", 0) != Version) throw std::runtime_error("unknown replay version");
        ReplayFile file;
        if (j.contains("seed") && !j["seed"].is_null()) file.seed = j["seed"].get<std::uint64_t>();
        if (j.contains("level") && !j["level"].is_null()) file.level = j["level"].get<int>();
        file.controlType = Read<std::string>(j, "controlType", "Tap");
        file.player = Read<std::string>(j, "player", "player");
        if (file.player.size() > 32) throw std::runtime_error("player name too long");
        file.planned = Read<bool>(j, "planned", false);
        if (file.controlType != "Tap" && file.controlType != "Hold") throw std::runtime_error("bad control type");
        const json progress = j.value("progress", json::object());
        file.lastFinishedLevel = Read<int>(progress, "lastFinishedLevel", -1);
        file.lastPlayedLevel = Read<int>(progress, "lastPlayedLevel", 0);
        file.coins = Read<int>(progress, "coins", 0);
        file.powerupCounted = Read<int>(progress, "powerupCounted", 0);
        file.leadModel = Read<int>(progress, "leadModel", -1);
        if (file.leadModel < -1 || file.leadModel >= Garage::MaxModels) throw std::runtime_error("bad lead model");
        file.frames = Read<int>(j, "frames", 0);
        if (file.frames < 0) throw std::runtime_error("negative frame count");
        if (j.contains("frameTimes")) {
            file.frameTimes = j["frameTimes"].get<std::vector<double>>();
            for (double dt : file.frameTimes)
                if (!(dt >= 0.0 && dt <= 10.0)) throw std::runtime_error("frame time out of range");
        }
        int lastFrame = 0;
        for (const json& item : j.at("inputs")) {
            PlayerInput input;
            input.frame = item.at("frame").get<int>();
            if (input.frame < lastFrame) throw std::runtime_error("inputs out of frame order");
            lastFrame = input.frame;
            auto kind = PlayerInput::KindNamed(item.at("input").get<std::string>());
            if (!kind) throw std::runtime_error("unknown input \"" + item.at("input").get<std::string>() + "\"");
            input.kind = *kind;
            input.finger = Read<int>(item, "finger", 0);
            if (input.finger < 0 || input.finger > 15) throw std::runtime_error("finger index out of range");
            input.position = {Read<float>(item, "x", 0.0f), Read<float>(item, "y", 0.0f)};
            input.level = Read<int>(item, "level", 0);
            input.seed = Read<std::uint64_t>(item, "seed", 0);
            file.inputs.push_back(input);
        }
        for (const json& item : j.value("events", json::array()))
            file.events.push_back({item.at("frame").get<int>(), item.at("event").get<std::string>()});
        file.results = j.value("results", std::vector<std::string>{});
        return file;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    }
}
