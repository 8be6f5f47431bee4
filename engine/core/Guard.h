#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Component;
class EngineSystem;

/// The one guard around every callback the engine makes: component callbacks, routines, system
/// hooks, tweens, event slots, contact and gesture handlers. A callback that throws is logged as an
/// error naming what failed and whose it was, and the frame goes on; the exception goes no further.
///
///     Guard::Run("Update", component, [&] { component->Update(); });
///
/// Each form answers whether the call returned normally.
class Guard {
public:
    /// "<what> of <type> on "<object>" failed: <message>".
    template <typename Call> static bool Run(const char* what, const Component* owner, Call&& call) noexcept
    {
        return RunDescribed([&] { return Describe(what, owner); }, std::forward<Call>(call));
    }
    /// "<what> of <system type> failed: <message>".
    template <typename Call> static bool Run(const char* what, const EngineSystem& system, Call&& call) noexcept
    {
        return RunDescribed([&] { return Describe(what, system); }, std::forward<Call>(call));
    }
    /// "<subject> failed: <message>".
    template <typename Call> static bool Run(std::string_view subject, Call&& call) noexcept
    {
        return RunDescribed([&] { return std::string(subject); }, std::forward<Call>(call));
    }
    /// As Run, with the subject built only when the call fails (it may cost an allocation).
    template <typename Describer, typename Call> static bool RunDescribed(Describer&& describe, Call&& call) noexcept
    {
        try {
            std::forward<Call>(call)();
            return true;
        } catch (...) {
            ReportDescribed(describe);
            return false;
        }
    }

    /// Logs the exception being handled as "<subject> failed: <message>"; call it from a catch
    /// block (a routine's unhandled_exception).
    static void Report(const std::string& subject) noexcept;

    static std::string Describe(const char* what, const Component* owner);
    static std::string Describe(const char* what, const EngineSystem& system);

private:
    template <typename Describer> static void ReportDescribed(Describer& describe) noexcept
    {
        try {
            Report(describe());
        } catch (...) {
            Report("A callback"); // describing it failed too (out of memory)
        }
    }
};

} // namespace engine
