-- The battle royale on the highlands against its own yardstick, under velk-drive (see docs/testing.md):
--   velk-drive --window tools/bench/royale.lua drawn   frames at 1280x720 beside two full-screen quads, from the drop
--                                                      through the zone's first move to the end
--   velk-drive tools/bench/royale.lua                  the same frames undrawn
-- The room holds the own pawn and the bots that it adds; the own pawn stands where it landed.
local steps = require "steps"
local modes = require "modes"
local drawn = arg[1] == "drawn"
local kReferenceFrames = 180
local kBattleFrames = 3600

local bench = require "bench"
local timed_frame, frames, percentile, ms, report = bench.timed_frame, bench.frames, bench.percentile, bench.ms,
    bench.report

local reference
if drawn then
    load_scene("bench/two_quads")
    frame()
    frames(20)
    reference = percentile(frames(kReferenceFrames), 0.5)
    report("two full-screen quads: median " .. ms(reference))
    load_scene("Start")
    frame()
end
steps.sign_in()
local _, battle = modes.start("battleroyale")
local mode = modes.controller("BattleroyaleController")
local costs, moving = {}, {}
for i = 1, kBattleFrames do
    if battle.gameProcess == 3 then break end
    costs[i] = timed_frame()
    if mode.zoneStage > 0 or mode.zoneRadius < 1e30 then moving[#moving + 1] = costs[i] end
end
local median, p99 = percentile(costs, 0.5), percentile(costs, 0.99)
local label = drawn and "royale drawn" or "royale undrawn"
local line = string.format("%s: %d frames, median %s, 99th percentile %s, worst %s", label, #costs, ms(median), ms(p99),
                           ms(percentile(costs, 1)))
if reference then line = line .. string.format(" (median %.2f times the quads)", median / reference) end
report(line)
if #moving > 0 then report(string.format("%s, zone shown: median %s over %d frames", label, ms(percentile(moving, 0.5)), #moving)) end
report(string.format("%s: %d loot of %d left, zone stage %d", label, mode.lootLeft, mode.lootCount, mode.zoneStage))
