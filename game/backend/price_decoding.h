#pragma once

#include "engine/base/value.h"

/// The login's price list into the profile's price tables and the catalogue's craft prices. Entries are named by
/// kind and catalogue number ("item12", "weapon5"); a catalogue entry that the list leaves out keeps the price of its
/// descriptor.
namespace velk {

class GameParamsScript;

/// Runs after `GameParamsScript::Init`. False, with the fault logged and nothing changed, when the list is no table
/// or lacks one of the economy's fixed members ("nextBP" to "vipbonus"). Rows past the end of a fixed table are
/// logged and skipped.
bool DecodePriceList(const engine::Value& price, GameParamsScript& profile);

}  // namespace velk
