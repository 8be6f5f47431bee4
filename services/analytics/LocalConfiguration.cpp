/*
 * Supplies the built-in configuration, whose mode is the current user's segment; nothing has to be
 * fetched, so a refresh completes within the call.
 */
#include "services/analytics/LocalConfiguration.h"

#include "services/analytics/ConfigurationText.h"
#include "services/analytics/User.h"

std::shared_ptr<LocalConfiguration> LocalConfiguration::Instance()
{
    static auto instance = std::make_shared<LocalConfiguration>();
    return instance;
}

// Asking for the mode creates the current user if none exists yet.
std::optional<int> LocalConfiguration::Mode() const { return User::Current().Segment(); }

void LocalConfiguration::Refresh(std::function<void()> onComplete)
{
    if (onComplete) onComplete();
}

std::string LocalConfiguration::ToString() const
{
    return configuration_detail::Describe("LocalConfiguration", "Segment", *this);
}
