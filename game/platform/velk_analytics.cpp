/*
 * Writes analytics events to the log: every form ends in one of two line shapes, the bare name or
 * the name followed by its data as JSON.
 */
#include "game/platform/velk_analytics.h"

#include <string>

#include "engine/base/json.h"
#include "engine/base/log.h"

namespace velk {

void VelkAnalytics::SendStat(std::string_view name) { engine::Log("analytics: {}", name); }

void VelkAnalytics::SendStat(std::string_view name, int value) { SendStat(name, engine::Table{{"t", value}}); }

void VelkAnalytics::SendStat(std::string_view name, const std::optional<engine::Table>& data) {
    // Only a missing table takes the short form; an empty one is still written.
    if (!data) return SendStat(name);
    engine::Log("analytics: {} {}", name, engine::WriteJson(engine::Value(*data)));
}

void VelkAnalytics::RevenueEvent(std::string_view sku, double, std::string_view) {
    SendStat("buy_" + std::string(sku));
}

void VelkAnalytics::Event(std::string_view id) { SendStat("adj_" + std::string(id)); }

}  // namespace velk
