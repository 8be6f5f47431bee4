#pragma once
#include <string>

#include "engine/reflect/Value.h"

namespace engine {

class GameObject;

/// Calls the method `method` on every live component of `target` whose type (or a base) registers
/// it, disabled components included, passing `argument` (a method without a parameter ignores it).
/// Answers how many components ran it; with none, a warning is logged.
int SendMessage(GameObject* target, const std::string& method, const Value& argument = {});
/// SendMessage to the first active game object with that name; a warning when there is none.
int SendMessageTo(const std::string& objectName, const std::string& method, const Value& argument = {});

} // namespace engine
