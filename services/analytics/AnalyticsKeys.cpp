/*
 * Ties the settings class to the asset that fills it: the registrations name its fields for the
 * reflection system, Instance loads the asset by its fixed name, and LevelEventTokens turns the
 * loaded list into a lookup by level.
 */
#include "services/analytics/AnalyticsKeys.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

REFLECT_VALUE_TYPE(AnalyticsKeys::LevelEventToken)
{
    type.Field("level", &AnalyticsKeys::LevelEventToken::level).Field("token", &AnalyticsKeys::LevelEventToken::token);
}

REFLECT_TYPE(AnalyticsKeys)
{
    type.Field("socialAppId", &AnalyticsKeys::socialAppId)
        .Field("gameKey", &AnalyticsKeys::gameKey)
        .Field("secretKey", &AnalyticsKeys::secretKey)
        .Field("attributionAppToken", &AnalyticsKeys::attributionAppToken)
        .Field("attributionEnvironment", &AnalyticsKeys::attributionEnvironment)
        .Field("levelEventTokens", &AnalyticsKeys::levelEventTokens);
}

std::shared_ptr<AnalyticsKeys> AnalyticsKeys::Instance() { return engine::Resources::Load<AnalyticsKeys>(AssetName); }

std::map<int, std::string> AnalyticsKeys::LevelEventTokens() const
{
    std::map<int, std::string> tokens;
    // emplace leaves an existing key alone: entries (5, "a") and (5, "b") give "a" for level 5.
    for (const LevelEventToken& entry : levelEventTokens) tokens.emplace(entry.level, entry.token);
    return tokens;
}
