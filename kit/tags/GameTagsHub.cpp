/*
 * Looks tag sources up by name and calls the getter on each request, so no list is cached here.
 */
#include "kit/tags/GameTagsHub.h"

std::map<std::string, GameTagsHub::Getter>& GameTagsHub::Getters()
{
    static std::map<std::string, Getter> getters;
    return getters;
}

std::vector<std::string> GameTagsHub::GetAllTags(const std::string& type)
{
    auto& getters = Getters();
    auto it = getters.find(type);
    // Calling an empty std::function would throw.
    if (it == getters.end() || !it->second) return {};
    std::optional<Corvid::TagList> list = it->second();
    return list ? list->tags : std::vector<std::string>{};
}
