// The named reports of the event catalogue: each is one or two app events, some with a
// game-analytics resource event as well.
#include "services/analytics/Analytics.h"

#include "engine/log/Log.h"
#include "services/analytics/sdk/GameMetricsSdk.h"

namespace {

// Keeps one text form for the float amounts and prices below; std::to_string would write six
// decimals, turning 0.99 into "0.990000".
std::string Number(float value) { return engine::Format("{0}", value); }

} // namespace

// The ad type becomes part of the event name, so adType "Banner" is counted as its own event,
// "Request Banner".
void Analytics::LogAdRequest(std::string_view adType) { LogEvent("Request " + std::string(adType)); }

// Shared by the video reports below, which differ just in the closing words. Type "Rewarded" with
// "Show" sends "Video Rewarded Show" and then "Video Show". The views are copied into strings
// because they are joined with +.
void Analytics::LogVideoEvent(std::string_view type, std::string_view what)
{
    // Once per video type, and once summed over all types.
    LogEvent("Video " + std::string(type) + " " + std::string(what));
    // This name carries no type, so it is already the total; adding it to the per-type events
    // would count a video twice.
    LogEvent("Video " + std::string(what));
}

void Analytics::LogVideoShow(std::string_view type) { LogVideoEvent(type, "Show"); }
void Analytics::LogVideoClicked(std::string_view type) { LogVideoEvent(type, "Clicked"); }
void Analytics::LogVideoComplete(std::string_view type) { LogVideoEvent(type, "Complete"); }
void Analytics::LogVideoNotComplete(std::string_view type) { LogVideoEvent(type, "Not Complete"); }
void Analytics::LogVideoPopup(std::string_view type) { LogVideoEvent(type, "Popup"); }
void Analytics::LogVideoPopupClickWatch(std::string_view type) { LogVideoEvent(type, "Popup Clicked"); }

// Here the type travels as the "context" parameter, not in the name, and one event is sent instead
// of the pair that LogVideoEvent sends.
void Analytics::LogNoVideoFilled(std::string_view type) { LogEvent("No Video Filled", "context", std::string(type)); }

void Analytics::LogCompletedRegistration(const std::string& method)
{
    LogEvent("Completed Registration", "method", method);
}

void Analytics::LogCompletedTutorial(const std::string& step) { LogEvent("Completed Tutorial", "step", step); }

void Analytics::LogUnlockAchievement(const std::string& id, const std::string& description, int stars)
{
    // No numeric value goes with the event, hence nullopt; the star count travels as text among
    // the parameters.
    LogEvent("Unlock Achievement", std::nullopt,
             Data{{"achievement", id}, {"description", description}, {"stars", std::to_string(stars)}});
}

void Analytics::LogInitiatedCheckout(const std::string& contentId, float price)
{
    // The price is a parameter here and not the event's value, since nothing has been paid at this
    // point.
    LogEvent("Initiated Checkout", std::nullopt, Data{{"id", contentId}, {"price", Number(price)}});
}

void Analytics::LogPurchaseCanceled(const std::string& contentId, float price)
{
    LogEvent("Purchase Cancelled", std::nullopt, Data{{"id", contentId}, {"price", Number(price)}});
}

void Analytics::LogEarnCurrency(const std::string& currency, float amount, const std::string& type,
                                const std::string& id)
{
    // The currency is in the event name, so currencies are counted apart: 50 of "Coins" sends
    // "Earn Coins" with value 50 and the same amount again as text.
    LogEvent("Earn " + currency, amount, Data{{"Source", type}, {"ID", id}, {"Amount", Number(amount)}});
    // The resource event takes the amount as a positive number in both directions; the flow type
    // tells earning from spending. Keep it in step with the app event above.
    GameMetricsSdk::AddResourceEvent(GameMetricsSdk::FlowType::Source, currency, amount, type, id);
}

void Analytics::LogSpendCurrency(const std::string& currency, float amount, const std::string& type,
                                 const std::string& id)
{
    LogEvent("Spend " + currency, amount, Data{{"Source", type}, {"ID", id}, {"Amount", Number(amount)}});
    // Mirrors LogEarnCurrency with Sink in place of Source. The "Source" parameter above still
    // holds the type of the spending, not a flow direction.
    GameMetricsSdk::AddResourceEvent(GameMetricsSdk::FlowType::Sink, currency, amount, type, id);
}

void Analytics::LogPowerUp(const std::string& powerup)
{
    // Built once so that the event and the log line carry the same text.
    std::string name = "Use PowerUp " + powerup;
    LogEvent(name);
    engine::Log::Info(name);
}

void Analytics::LogBuyCar(const std::string& model, int price, int balance)
{
    // The price is sent twice: as the event's numeric value and as text beside the balance the
    // caller passes in.
    LogEvent("Buy Car", static_cast<float>(price),
             Data{{"id", model}, {"price", std::to_string(price)}, {"balance", std::to_string(balance)}});
}

void Analytics::LogChooseCar(const std::string& model, int price, int balance)
{
    // Choosing costs nothing, so the event has no value, unlike "Buy Car"; the price is there as a
    // parameter.
    LogEvent("Choose Car", std::nullopt,
             Data{{"id", model}, {"price", std::to_string(price)}, {"balance", std::to_string(balance)}});
}

void Analytics::LogQuestComplete(const std::string& id)
{
    LogEvent("Quest Completed", "Quest", id);
    engine::Log::Info("LogQuestComplete " + id);
}
