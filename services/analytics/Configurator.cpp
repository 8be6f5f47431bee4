/*
 * Sends the active configuration's tag and mode to analytics and to the social service. Apply
 * passes the held configuration to Configure, which collects the properties once and reports them
 * in two forms. Refresh does not apply anything itself; a caller applies afterwards.
 */
#include "services/analytics/Configurator.h"

#include "bridge/native/Utils.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/RemoteConfiguration.h"
#include "services/analytics/User.h"

Configurator& Configurator::Instance()
{
    static Configurator instance;
    return instance;
}

Configurator::Configurator() : configuration(std::make_shared<RemoteConfiguration>()) {}

void Configurator::Apply(bool firstRun)
{
    if (configuration) Configure(*configuration, firstRun);
}

void Configurator::Configure(const IConfiguration& config, bool /*firstRun*/)
{
    engine::Log::Info(engine::Format("<color=green>Apply Config {0}</color>", config.ToString()));
    std::optional<int> mode = config.Mode();
    std::optional<std::string> tag = config.Tag();
    // With neither value, no empty "Tag" event goes out.
    if (!tag && !mode) return;

    Utils::Properties properties;
    if (tag) properties.emplace_back("tag", *tag);
    if (mode) {
        // A remote source may send any number: a negative one still picks a name, never an index
        // outside the table.
        int index = ((*mode % User::SegmentCount) + User::SegmentCount) % User::SegmentCount;
        // With four segments, mode 6 gives index 2 and mode -1 gives (-1 + 4) % 4 = 3.
        properties.emplace_back("mode", User::SegmentNames[index]);
    }

    Utils::Properties prefixed;
    // The prefix is for the user properties alone; the event below keeps the plain keys.
    for (const auto& [key, value] : properties) prefixed.emplace_back("up_" + key, value);
    Utils::SetFacebookUserProperties(prefixed);
    Analytics::LogEvent("Tag", std::nullopt, properties);
    engine::Log::Info(engine::Format("Tagging user: {0}", Utils::ToJsonString(properties)));
}

void Configurator::Refresh(std::function<void()> onComplete)
{
    // Without a configuration the callback still runs, so a waiting caller is not left hanging.
    if (configuration)
        configuration->Refresh(std::move(onComplete));
    else if (onComplete)
        onComplete();
}
