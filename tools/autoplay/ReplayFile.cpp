/*
 * Writes a recorded session as JSON and reads it back, refusing anything outside the format's
 * bounds. Save builds the whole document in memory and writes it in one go. Load checks the file's
 * size, then lets the parser pass each list entry to Reader, which checks it, stores it in the
 * ReplayFile and drops its JSON. ReadTopLevel runs after that, because its checks compare the
 * single values with the finished lists. A failed check throws, and Load turns the exception into
 * an error text and no file.
 */
#include "tools/autoplay/ReplayFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "game/session/GamePrefs.h"

#include "game/session/Garage.h"

namespace {

using nlohmann::json;

/// Replays come from anywhere: nothing larger is read.
constexpr std::uintmax_t MaxFileSize = 256u * 1024u * 1024u;
/// The longest event, run line or player name a recording holds.
constexpr std::size_t MaxTextLength = 512;
// Counted in bytes, as MaxTextLength is, so a name with accented letters fits fewer than 32 of
// them.
constexpr std::size_t MaxPlayerLength = 32;
/// A frame's inputs: every finger down, moved and up, the back key and a bot's input, with room.
constexpr int MaxInputsPerFrame = 64;
/// A frame's game lines: every car of a convoy passing or crashing at once, with room.
constexpr int MaxEventsPerFrame = 256;
/// The frames a session may run before the game first says something: a minute of start-up at
/// the highest frame rate a window runs at.
constexpr int MaxFramesBeforeTheFirstEvent = 60 * 480;
/// Once the game is up it writes a digest every DigestInterval frames, so a recording's events
/// are never further apart, nor its last event further from its end.
constexpr int MaxFramesBetweenEvents = GameEventLog::DigestInterval;
/// Each executor runs one handed-over action a frame; there is room for more than one.
constexpr int MaxHandoversPerFrame = 64;
/// The command line's bound for --frames.
constexpr int MaxFrames = 1000000000;

// Shortens a value for an error message, so that a huge entry in the file cannot make a huge
// message: 40 bytes of its JSON are kept, then three dots.
std::string Shown(const json& value)
{
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

/// A whole number in [low, high], refused in the command line's words.
std::int64_t Whole(const json& value, const std::string& name, std::int64_t low, std::int64_t high)
{
    // Throws and so never returns; the return type is there only to let it stand as a branch of
    // the conditionals below.
    const auto refuse = [&]() -> std::int64_t {
        throw std::runtime_error(name + ": Value " + Shown(value) + " not in range " + std::to_string(low) + " to " +
                                 std::to_string(high));
    };
    // The parser stores whole numbers without a minus sign as unsigned, so most values take this
    // branch. Numbers with a fraction or exponent, such as 2.0, match neither branch and are
    // refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // The upper bound is tested while the number is still unsigned. Cast first,
        // 18446744073709551615 would become -1 and pass wherever `low` is -1. The comparison also
        // needs `high` to be zero or more.
        return number > static_cast<std::uint64_t>(high) || static_cast<std::int64_t>(number) < low
                   ? refuse()
                   : static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number < low || number > high ? refuse() : number;
    }
    return refuse();
}

// The cast loses nothing, because both bounds are ints and the value lies between them.
int WholeInt(const json& value, const std::string& name, int low, int high)
{
    return static_cast<int>(Whole(value, name, low, high));
}

std::uint64_t Seed(const json& value, const std::string& name)
{
    // Seeds use the full unsigned 64-bit range, which Whole cannot express with its signed bounds.
    // Negative numbers and fractions are refused rather than converted, since another seed would
    // give another run.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0))
        throw std::runtime_error(name + ": expected a seed from 0 to 18446744073709551615, got " + Shown(value));
    return value.get<std::uint64_t>();
}

std::string Text(const json& value, const std::string& name, std::size_t maxLength)
{
    if (!value.is_string()) throw std::runtime_error(name + ": expected a text, got " + Shown(value));
    // Taken by reference, so an overlong text is refused before a copy of it is made.
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > maxLength)
        throw std::runtime_error(name + ": longer than " + std::to_string(maxLength) + " characters");
    return text;
}

float Position(const json& value, const std::string& name)
{
    // Checked as a double before it is narrowed to float. The limit applies both ways, so
    // positions somewhat off the screen, negative ones included, are still accepted.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || std::fabs(value.get<double>()) > 1.0e6)
        throw std::runtime_error(name + ": expected a finite number of pixels, got " + Shown(value));
    return value.get<float>();
}

/// The member `key` of `object`, or none when it is absent or null.
const json* Member(const json& object, const char* key)
{
    auto it = object.find(key);
    // Treating null as absent is what lets Save write null for a seed or level that is not set.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Writes only the fields the kind uses; AddInput leaves the others at their defaults. A kind that
// gains a field needs it both here and in AddInput, or a replay will run without it.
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

/// Counts what shares a frame, for the bounds above.
class FrameRun {
public:
    // Keeps the pointer and not a copy, so `what` has to outlive the object; the members of Reader
    // pass literals.
    FrameRun(const char* what, int limit) : what(what), limit(limit) {}
    /// One more entry at `frame`, which must not come before the last.
    void Add(int frame)
    {
        if (frame < last) throw std::runtime_error(std::string(what) + " out of frame order");
        // Frames 5, 5 and 7 give counts of 1, 2 and 1. Starting from `last` 0 and `count` 0 also
        // works for a first entry at frame 0, which counts as 1.
        count = frame == last ? count + 1 : 1;
        if (count > limit)
            throw std::runtime_error(std::string("more than ") + std::to_string(limit) + " " + what + " at frame " +
                                     std::to_string(frame));
        last = frame;
    }

private:
    const char* what;
    int limit;
    int last = 0;
    int count = 0;
};

/// Reads a recording as it streams in: each entry of the long lists (inputs, events, frame times,
/// run lines) is checked and kept as it arrives and never held as JSON, and nothing the format
/// does not know is kept at all, so a file costs little more memory than what it holds.
class Reader {
public:
    // Fills `file` as the parse goes on, so `file` has to outlive the reader and is only partly
    // filled if the parse throws.
    explicit Reader(ReplayFile& file) : file(file) {}

    // Called by the parser for each event; returning false drops the value from the finished
    // document. Depth 1 is a key or value of the top-level object, depth 2 an entry of a list, and
    // depth 3 a field within an entry.
    bool operator()(int depth, json::parse_event_t event, json& parsed)
    {
        if (depth == 1 && event == json::parse_event_t::key) {
            // Remembered because the later events for the entries do not say which list they
            // belong to.
            section = parsed.get<std::string>();
            static const std::set<std::string> known = {"format", "version", "seed",     "level",    "controlType",
                                                        "player", "planned", "progress", "frames",   "frameTimes",
                                                        "inputs", "events",  "results",  "handovers"};
            return known.contains(section);
        }
        // Progress is small and is kept whole for ReadTopLevel. Below depth 2 come the single
        // values and the lists themselves, which stay in the document as emptied arrays, so their
        // type can still be checked later.
        if (section == "progress" || depth < 2) return true;
        if (depth > 2 && (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start))
            throw std::runtime_error(section + ": an entry holds a nested value");
        // The fields of an entry have to be kept until its object ends, since AddInput and
        // AddEvent read them from the complete object.
        if (depth != 2) return true;
        if (event == json::parse_event_t::object_end) {
            if (section == "inputs")
                AddInput(parsed);
            else if (section == "events")
                AddEvent(parsed);
            else
                throw std::runtime_error(section + ": unexpected entry " + Shown(parsed));
            // The entry now lives in `file`, so its JSON is dropped; this is what keeps long lists
            // from piling up in memory.
            return false;
        }
        if (event == json::parse_event_t::value) {
            if (section == "frameTimes")
                AddFrameTime(parsed);
            else if (section == "handovers")
                AddHandover(parsed);
            else if (section == "results")
                file.results.push_back(Text(parsed, "results", MaxTextLength));
            else
                throw std::runtime_error(section + ": unexpected entry " + Shown(parsed));
            return false;
        }
        return true;
    }

private:
    void AddInput(const json& item)
    {
        PlayerInput input;
        // `at` throws when the field is missing, so frame and input are required, while the fields
        // read through Member are optional.
        input.frame = WholeInt(item.at("frame"), "inputs: frame", 0, MaxFrames);
        // Also guarantees that frames never go back, so ReadTopLevel need only look at the last
        // input to know that all are in range.
        inputs.Add(input.frame);
        const std::string name = Text(item.at("input"), "inputs: input", MaxTextLength);
        auto kind = PlayerInput::KindNamed(name);
        if (!kind) throw std::runtime_error("unknown input \"" + name + "\"");
        input.kind = *kind;
        if (const json* finger = Member(item, "finger")) input.finger = WholeInt(*finger, "inputs: finger", 0, 15);
        const json* x = Member(item, "x");
        const json* y = Member(item, "y");
        input.position = {x ? Position(*x, "inputs: x") : 0.0f, y ? Position(*y, "inputs: y") : 0.0f};
        if (const json* level = Member(item, "level"))
            input.level = WholeInt(*level, "inputs: level", 0, GamePrefs::MaxLevelIndex);
        if (const json* seed = Member(item, "seed")) input.seed = Seed(*seed, "inputs: seed");
        file.inputs.push_back(input);
    }

    void AddEvent(const json& item)
    {
        const int frame = WholeInt(item.at("frame"), "events: frame", 0, MaxFrames);
        events.Add(frame);
        // The first event is measured from frame 0 and may come as late as 28800. After that the
        // limit is 60: an event at 180 may follow one at 120, but one at 181 is refused. FrameRun
        // has already ruled out a negative gap.
        const int gap = frame - (file.events.empty() ? 0 : file.events.back().frame);
        if (gap > (file.events.empty() ? MaxFramesBeforeTheFirstEvent : MaxFramesBetweenEvents))
            throw std::runtime_error("events: nothing recorded from frame " + std::to_string(frame - gap) +
                                     " to frame " + std::to_string(frame) + " (the game writes its state every " +
                                     std::to_string(MaxFramesBetweenEvents) + " frames)");
        file.events.push_back({frame, Text(item.at("event"), "events: event", MaxTextLength)});
    }

    void AddFrameTime(const json& value)
    {
        // Seconds, from 0 to 10. An entry carries no frame number: its place in the list is its
        // frame.
        if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= 10.0))
            throw std::runtime_error("frame time out of range: " + Shown(value));
        file.frameTimes.push_back(value.get<double>());
    }

    void AddHandover(const json& value)
    {
        const int frame = WholeInt(value, "handovers", 0, MaxFrames);
        handovers.Add(frame);
        // The list comes into being with its first entry, so a recording without handovers keeps
        // the optional empty.
        if (!file.handovers) file.handovers.emplace();
        file.handovers->push_back(frame);
    }

    ReplayFile& file;
    std::string section;
    FrameRun inputs{"inputs", MaxInputsPerFrame};
    FrameRun events{"events", MaxEventsPerFrame};
    FrameRun handovers{"handovers", MaxHandoversPerFrame};
};

/// What the top level says, once the lists are in: types, ranges, and frames the events cover.
void ReadTopLevel(const json& j, ReplayFile& file)
{
    if (!j.is_object()) throw std::runtime_error("not a replay file");
    const json* format = Member(j, "format");
    // Format and version are checked before the other values, so a file of another kind is refused
    // as such and not for some odd field.
    if (!format || *format != "lanedash-replay") throw std::runtime_error("not a replay file");
    const json* version = Member(j, "version");
    if (!version || *version != ReplayFile::Version) throw std::runtime_error("unknown replay version");
    if (const json* seed = Member(j, "seed")) file.seed = Seed(*seed, "seed");
    if (const json* level = Member(j, "level")) file.level = WholeInt(*level, "level", 0, GamePrefs::MaxLevelIndex);
    if (const json* control = Member(j, "controlType")) file.controlType = Text(*control, "controlType", 8);
    // Tests whatever value the field holds by now, read from the file or left at its default.
    if (file.controlType != "Tap" && file.controlType != "Hold") throw std::runtime_error("bad control type");
    if (const json* player = Member(j, "player")) file.player = Text(*player, "player", MaxPlayerLength);
    if (const json* planned = Member(j, "planned")) {
        if (!planned->is_boolean()) throw std::runtime_error("planned: expected true or false, got " + Shown(*planned));
        file.planned = planned->get<bool>();
    }
    if (const json* progress = Member(j, "progress")) {
        if (!progress->is_object()) throw std::runtime_error("progress: expected an object");
        constexpr int Max = GamePrefs::MaxLevelIndex;
        constexpr int MaxCount = std::numeric_limits<int>::max();
        // Each progress value may be missing and then keeps its default. The upper bound here is
        // one lower than for lastPlayedLevel, so the level after the last finished one is still a
        // valid index.
        if (const json* v = Member(*progress, "lastFinishedLevel"))
            file.lastFinishedLevel = WholeInt(*v, "progress: lastFinishedLevel", -1, Max - 1);
        if (const json* v = Member(*progress, "lastPlayedLevel"))
            file.lastPlayedLevel = WholeInt(*v, "progress: lastPlayedLevel", 0, Max);
        if (const json* v = Member(*progress, "coins")) file.coins = WholeInt(*v, "progress: coins", 0, MaxCount);
        if (const json* v = Member(*progress, "powerupCounted"))
            file.powerupCounted = WholeInt(*v, "progress: powerupCounted", 0, 1000000000);
        if (const json* v = Member(*progress, "leadModel"))
            file.leadModel = WholeInt(*v, "progress: leadModel", -1, Garage::MaxModels - 1);
        if (const json* v = Member(*progress, "garageOwned"))
            file.garageOwned = WholeInt(*v, "progress: garageOwned", 0, MaxCount);
        if (const json* v = Member(*progress, "garage")) {
            if (!v->is_boolean())
                throw std::runtime_error("progress: garage: expected true or false, got " + Shown(*v));
            file.garage = v->get<bool>();
        }
    }
    const json* frames = Member(j, "frames");
    if (!frames) throw std::runtime_error("frames: missing");
    // At least one frame is required, and the checks below compare the lists with this number.
    file.frames = WholeInt(*frames, "frames", 1, MaxFrames);
    const json* inputs = Member(j, "inputs");
    // The one list that has to be present, even if empty. The shape matters as well: Reader would
    // also have taken entries from an object in its place.
    if (!inputs || !inputs->is_array()) throw std::runtime_error("inputs: expected a list");
    // An empty list has no entry to trigger AddHandover, so it is created here; otherwise it would
    // look the same as a recording without the list.
    if (const json* handovers = Member(j, "handovers"); handovers && handovers->is_array() && !file.handovers)
        file.handovers.emplace();
    for (const char* list : {"frameTimes", "events", "results", "handovers"})
        if (const json* value = Member(j, list); value && !value->is_array())
            throw std::runtime_error(std::string(list) + ": expected a list");

    // A replay runs only as long as its recording shows the game running.
    const int lastEvent = file.events.empty() ? 0 : file.events.back().frame;
    // With the last event at frame 600 the recording may claim up to 660 frames; with no events at
    // all, up to 28800.
    const int covered = lastEvent + (file.events.empty() ? MaxFramesBeforeTheFirstEvent : MaxFramesBetweenEvents);
    if (file.frames > covered)
        throw std::runtime_error("frames: " + std::to_string(file.frames) + " frames, but the events end at frame " +
                                 std::to_string(lastEvent));
    // An event may sit exactly at `frames`, because a digest carries the number of frames done: a
    // 600-frame run can end with one stamped 600.
    if (!file.events.empty() && lastEvent > file.frames)
        throw std::runtime_error("events: frame " + std::to_string(lastEvent) + " is past the recording's " +
                                 std::to_string(file.frames) + " frames");
    // Stricter than for events, since an input acts just before its own tick. A 600-frame
    // recording runs ticks 0 to 599, so an input at 600 would never be performed.
    if (!file.inputs.empty() && file.inputs.back().frame >= file.frames)
        throw std::runtime_error("inputs: frame " + std::to_string(file.inputs.back().frame) +
                                 " is past the recording's " + std::to_string(file.frames) + " frames");
    if (file.handovers && !file.handovers->empty() && file.handovers->back() >= file.frames)
        throw std::runtime_error("handovers: frame " + std::to_string(file.handovers->back()) +
                                 " is past the recording's " + std::to_string(file.frames) + " frames");
    // Fewer times than frames are accepted, as ReplayClock gives 1/60 s once the list has run out.
    if (file.frameTimes.size() > static_cast<std::size_t>(file.frames))
        throw std::runtime_error("frameTimes: more than one a frame");
    if (file.results.size() > file.events.size()) throw std::runtime_error("results: more run lines than events");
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
                     {"leadModel", leadModel},
                     {"garageOwned", garageOwned},
                     {"garage", garage}};
    j["frames"] = frames;
    // Left out when empty. The doubles are written with enough digits to read back as the same
    // values, so a replay steps by exactly the recorded times.
    if (!frameTimes.empty()) j["frameTimes"] = frameTimes;
    // Written whenever the optional is set, even with an empty list, so that Load can tell "none"
    // from "not recorded".
    if (handovers) j["handovers"] = *handovers;
    // Set to an array explicitly: with no inputs the member would otherwise be null, which Load
    // treats as missing and refuses.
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
    // Closed before the second check, because buffered text may reach the disk only now, and a
    // full disk would show up only here.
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
    // The error-code form reports a missing file through `ec` instead of throwing, as this call
    // stands outside the try block.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return std::nullopt;
    }
    if (size > MaxFileSize) {
        error = path + ": larger than a replay can be";
        return std::nullopt;
    }
    // Needs no check of its own: a stream that failed to open gives the parser no input, and the
    // resulting parse error is caught below.
    std::ifstream in(path);
    try {
        ReplayFile file;
        Reader reader(file);
        // Passed by reference so that the parser works on this reader and not on a copy of its
        // section and frame counts.
        const json j = json::parse(in, std::ref(reader));
        ReadTopLevel(j, file);
        return file;
    } catch (const std::exception& e) {
        // Parse errors, missing fields and failed checks all end here, and the partly filled
        // `file` is discarded, so a caller gets a complete recording or none.
        error = path + ": " + e.what();
        return std::nullopt;
    }
}
