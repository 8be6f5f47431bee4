#pragma once
#include <exception>
#include <string>

#include "bridge/host/HostApp.h"
#include "engine/log/Log.h"

namespace native_detail {

/// One call into the host app: `call(host)`. A host that throws is logged as an error and the call
/// answers `fallback`, so a failing host never stops the game.
template <typename Result, typename Call> Result CallHost(const char* name, Result fallback, Call&& call)
{
    try {
        return call(HostApp::Current());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(name) + " failed: " + e.what());
    } catch (...) {
        engine::Log::Error(std::string(name) + " failed");
    }
    return fallback;
}

template <typename Call> void CallHost(const char* name, Call&& call)
{
    CallHost(name, 0, [&](IHostApp& host) {
        call(host);
        return 0;
    });
}

} // namespace native_detail
