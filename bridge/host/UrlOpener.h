#pragma once
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

/// Opens web pages in the desktop's default browser. The program (xdg-open) is started directly with
/// the address as its one argument, never through a shell, and only for http and https addresses.
class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// Why the address may not be opened, or none when it may: an http or https address with a
    /// host, at most 2048 characters of the ones addresses are written with (letters, digits,
    /// -._~:/?#[]@!$&'()*+,;= and %-escapes); no spaces, quotes, backslashes or control characters.
    static std::optional<std::string> Refusal(const std::string& url);
    /// Starts the program for the address without waiting for it. False, with an error in the log,
    /// when the address is refused or the program cannot be started.
    bool Open(const std::string& url);

private:
    void ReapFinished();
    std::string program;
    std::vector<pid_t> children; // started and not yet reaped
};
