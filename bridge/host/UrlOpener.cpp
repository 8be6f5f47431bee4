/*
 * Checks a web address and hands it to the browser: a new tab under Emscripten, a separate process
 * elsewhere. Open first collects finished children, then asks Refusal, and starts the program only
 * when no reason comes back. The process ids it stores are what ReapFinished later works through,
 * so that ended children do not remain as zombies.
 */
#include "bridge/host/UrlOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <utility>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/log/Log.h"

extern char** environ;

namespace {

constexpr std::size_t MaxUrlLength = 2048;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsUrlCharacter(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminating zero of its list, so a zero character has to be excluded
    // separately.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    std::size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a log line: bounded and printable.
std::string Shown(const std::string& url)
{
    std::string out;
    for (char c : url.substr(0, 200)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return url.size() > 200 ? out + "..." : out;
}

} // namespace

UrlOpener::UrlOpener(std::string program) : program(std::move(program)) {}

UrlOpener::~UrlOpener() { ReapFinished(); }

std::optional<std::string> UrlOpener::Refusal(const std::string& url)
{
    std::size_t afterScheme;
    if (StartsWithNoCase(url, "https://"))
        afterScheme = 8;
    else if (StartsWithNoCase(url, "http://"))
        afterScheme = 7;
    else
        return std::string("only http and https addresses are opened");
    if (url.size() > MaxUrlLength) return "longer than " + std::to_string(MaxUrlLength) + " characters";
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (!IsUrlCharacter(url[i])) return "a character that addresses are not written with at " + std::to_string(i);
        // Both digits must lie inside the text: an address ending in "%4" is refused before
        // anything past its end is read.
        if (url[i] == '%' && (i + 2 >= url.size() || !IsHexDigit(url[i + 1]) || !IsHexDigit(url[i + 2])))
            return "a broken %-escape at " + std::to_string(i);
    }
    std::size_t hostEnd = url.find_first_of("/?#", afterScheme);
    std::string authority =
        url.substr(afterScheme, hostEnd == std::string::npos ? std::string::npos : hostEnd - afterScheme);
    // Whatever precedes the last @ is user information, not host. An authority of "user@:80"
    // leaves ":80", which has a port but no host and is refused.
    std::size_t at = authority.rfind('@');
    std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host[0] == ':') return std::string("no host");
    return std::nullopt;
}

bool UrlOpener::Open(const std::string& url)
{
    ReapFinished();
    if (auto refusal = Refusal(url)) {
        engine::Log::Error("UrlOpener: refusing to open '" + Shown(url) + "': " + *refusal);
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // In the browser: a new tab, which cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
#else
    // The browser should not inherit the game's open files (settings database, log file).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Closes descriptors from 3 upwards in the child; standard input, output and error stay
    // shared.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The program is searched for in PATH. Failure comes back as the return value, not through
    // errno, hence strerror(error) below.
    int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        engine::Log::Error("UrlOpener: could not start " + program + " for '" + Shown(url) +
                           "': " + std::strerror(error));
        return false;
    }
    children.push_back(pid);
    return true;
#endif
}

// waitpid gives 0 for a child still running, which stays listed for the next call. ECHILD means
// there is no such child left to wait for, so its id is dropped too.
void UrlOpener::ReapFinished()
{
    // Never blocks: xdg-open may run as long as the browser it starts.
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}
