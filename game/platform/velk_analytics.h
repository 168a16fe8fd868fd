#pragma once

#include <optional>
#include <string_view>

#include "engine/base/value.h"

/// The one entry through which the game reports product analytics: named events, some with a small table of values.
/// The analytics service of this machine is the log, where each event is one line at info level. Reporting never
/// waits, fails or changes what the game does; no event carries anything secret.
namespace velk {

class VelkAnalytics {
public:
    static void SendStat(std::string_view name);
    /// As {"t": value}.
    static void SendStat(std::string_view name, int value);
    /// The table as it stands; none sends the event without data.
    static void SendStat(std::string_view name, const std::optional<engine::Table>& data);
    /// "buy_" and the sku; the price and currency are not sent.
    static void RevenueEvent(std::string_view sku, double localizedPrice, std::string_view isoCurrencyCode);
    /// "adj_" and the id.
    static void Event(std::string_view id);
};

}  // namespace velk
