/*
 * Turns a caught exception into one logged error line and builds the text that says what failed.
 * The Describe overloads supply the subject, and Report adds the exception's message.
 */
#include "engine/core/Guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/log/Log.h"

namespace engine {

void Guard::Report(const std::string& subject) noexcept
{
    try {
        std::string message = subject + " failed";
        try {
            // Rethrows the exception in flight to learn its type; with none being handled, this
            // would terminate the process.
            throw;
        } catch (const std::exception& e) {
            message += std::string(": ") + e.what();
        } catch (...) {
        }
        Log::Error(message);
    } catch (...) {
        // Nothing left to tell it with; the frame still goes on.
    }
}

std::string Guard::Describe(const char* what, const Component* owner)
{
    if (!owner) return what;
    const std::string name = owner->GetGameObject() ? owner->Name() : std::string("?");
    return std::string(what) + " of " + owner->TypeName() + " on \"" + name + "\"";
}

std::string Guard::Describe(const char* what, const EngineSystem& system)
{
    // The system's class name, without its namespace.
    const char* mangled = typeid(system).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      &std::free);
    // If demangling fails, the raw type name still identifies the system.
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // For "engine::TweenSystem" the last "::" is at 6, so 8 characters go and "TweenSystem"
    // remains.
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return std::string(what) + " of " + name;
}

} // namespace engine
