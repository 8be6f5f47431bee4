#pragma once
#include <optional>
#include <string>

/// Stand-in for the game-analytics service's SDK: progression events (up to three levels deep,
/// optionally with a score) and resource events (currency earned or spent). Starts synchronously.
/// Every call is written to <data dir>/analytics/gamemetrics.jsonl.
class GameMetricsSdk {
public:
    /// The service's own numbers.
    enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
    enum class FlowType { Undefined = 0, Source = 1, Sink = 2 };

    static constexpr const char* JournalName = "gamemetrics";

    /// The secret signs the service's requests; the stand-in does not write it out.
    static void Initialize(const std::string& gameKey, const std::string& secretKey);

    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01);
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02);
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03);
    /// With a score; `progression02` and `progression03` may be absent.
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::optional<std::string>& progression02,
                                    const std::optional<std::string>& progression03, int score);
    static void AddResourceEvent(FlowType flowType, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId);

    static const char* StatusName(ProgressionStatus status);
};
