/*
 * Turns each call into one journal record named after the token it was given; the environment
 * travels as a parameter of the start record, and event records carry neither value nor
 * parameters.
 */
#include "services/analytics/sdk/AttributionSdk.h"

#include "services/analytics/sdk/SdkJournal.h"

void AttributionSdk::Start(const std::string& appToken, const std::string& environment)
{
    SdkJournal::Write(SdkJournal::FileFor(JournalName),
                      {JournalName, "start", appToken, nullptr, nlohmann::ordered_json{{"environment", environment}}});
}

void AttributionSdk::TrackEvent(const std::string& eventToken)
{
    SdkJournal::Write(SdkJournal::FileFor(JournalName), {JournalName, "trackEvent", eventToken, nullptr, nullptr});
}
