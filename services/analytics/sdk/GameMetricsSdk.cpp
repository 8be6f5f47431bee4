/*
 * Turns progression and resource calls into records of one journal. The progression overloads
 * differ only in which levels and score they hand to a shared helper, so the layout of those
 * records is decided in a single place. No state is kept between calls, so nothing here checks
 * that Initialize came first.
 */
#include "services/analytics/sdk/GameMetricsSdk.h"

#include "services/analytics/sdk/SdkJournal.h"

namespace {

// Undefined leaves the switch by its break, so it shares the final return with a number outside
// the enum.
const char* FlowName(GameMetricsSdk::FlowType flow)
{
    switch (flow) {
    case GameMetricsSdk::FlowType::Source: return "Source";
    case GameMetricsSdk::FlowType::Sink: return "Sink";
    case GameMetricsSdk::FlowType::Undefined: break;
    }
    return "Undefined";
}

// The status becomes the record's name, the score its value and the levels its parameters. An
// absent level leaves its key out, but an absent score is written as null, so a score of 0 stays
// distinct from no score. For example Complete, "w1", "l3", no third level and 250 gives the name
// "Complete", the value 250, progression01 "w1" and progression02 "l3".
void Progression(GameMetricsSdk::ProgressionStatus status, const std::string& p1, const std::optional<std::string>& p2,
                 const std::optional<std::string>& p3, std::optional<int> score)
{
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["progression01"] = p1;
    if (p2) params["progression02"] = *p2;
    if (p3) params["progression03"] = *p3;
    SdkJournal::Write(SdkJournal::FileFor(GameMetricsSdk::JournalName),
                      {GameMetricsSdk::JournalName, "addProgressionEvent", GameMetricsSdk::StatusName(status),
                       score ? nlohmann::ordered_json(*score) : nlohmann::ordered_json(), params});
}

} // namespace

void GameMetricsSdk::Initialize(const std::string& gameKey, const std::string& /*secretKey*/)
{
    SdkJournal::Write(SdkJournal::FileFor(JournalName), {JournalName, "initialize", gameKey, nullptr, nullptr});
}

void GameMetricsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression01)
{
    Progression(status, progression01, std::nullopt, std::nullopt, std::nullopt);
}

void GameMetricsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                         const std::string& progression02)
{
    Progression(status, progression01, progression02, std::nullopt, std::nullopt);
}

void GameMetricsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                         const std::string& progression02, const std::string& progression03)
{
    Progression(status, progression01, progression02, progression03, std::nullopt);
}

void GameMetricsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                         const std::optional<std::string>& progression02,
                                         const std::optional<std::string>& progression03, int score)
{
    Progression(status, progression01, progression02, progression03, score);
}

// The currency is the record's name and the amount its value. The amount is widened from float to
// double, so 0.1f is written as 0.10000000149011612.
void GameMetricsSdk::AddResourceEvent(FlowType flowType, const std::string& currency, float amount,
                                      const std::string& itemType, const std::string& itemId)
{
    // Each element is a two-item list starting with a string, which makes the JSON library build
    // an object here instead of an array.
    nlohmann::ordered_json params = {{"flowType", FlowName(flowType)}, {"itemType", itemType}, {"itemId", itemId}};
    SdkJournal::Write(SdkJournal::FileFor(JournalName), {JournalName, "addResourceEvent", currency, amount, params});
}

const char* GameMetricsSdk::StatusName(ProgressionStatus status)
{
    switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    case ProgressionStatus::Undefined: break;
    }
    return "Undefined";
}
