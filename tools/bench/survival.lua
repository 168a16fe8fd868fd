-- A survival wave of 30 monsters against the teams battle of eight in the same run, under velk-drive (see
-- docs/testing.md):
--   velk-drive --window tools/bench/survival.lua drawn   frames at 1280x720: the wave, then the teams battle
--   velk-drive tools/bench/survival.lua                  the same frames undrawn
-- The wave is the configuration's last row with all of its 30 monsters let out at once and coming one a turn; the
-- own pawn and the supply car are kept standing, so that the monsters keep chasing and striking to the end.
local steps = require "steps"
local modes = require "modes"
local drawn = arg[1] == "drawn"
local kFrames = 900
local kHorde = 30

local bench = require "bench"
local timed_frame, percentile, ms, report = bench.timed_frame, bench.percentile, bench.ms, bench.report
local label = drawn and "drawn" or "undrawn"

steps.sign_in()
local pawn, battle = modes.start("survival")
local mode = modes.controller("Survival")
local car = all("AmmoCar")[1]
mode.survivalWaveNum = 4
mode.survivalMonsterSpawnDeltaTime = 0
wait_until(function() return mode.state == 1 end, 30)
mode.survivalMaxMonsters = kHorde
local function alive()
    local count = 0
    for _, monster in ipairs(all("MonsterScript")) do
        if not monster.isDead then count = count + 1 end
    end
    return count
end
local function keep_standing()
    pawn.health = 100
    if car then car.health = 1000 end
end
-- The whole horde is out once 30 have come: a kamikaze that reaches the car before the last one has come blows
-- itself up, and the wave brings no other in its place.
local seen, out = {}, 0
wait_until(function()
    keep_standing()
    for _, monster in ipairs(all("MonsterScript")) do
        if not seen[monster.onlineId] then seen[monster.onlineId], out = true, out + 1 end
    end
    return out >= kHorde
end, 60)
local horde, least = {}, kHorde
for i = 1, kFrames do
    keep_standing()
    horde[i] = timed_frame()
    least = math.min(least, alive())
end
local median = percentile(horde, 0.5)
modes.leave()
steps.close_video_offers()

local teams = modes.start("teams")
local costs = {}
for i = 1, kFrames do costs[i] = timed_frame() end
local reference = percentile(costs, 0.5)
report(string.format("teams of eight %s: median %s, 99th percentile %s", label, ms(reference), ms(percentile(costs, 0.99))))

report(string.format("survival wave of %d %s: median %s, 99th percentile %s, %.2f times the teams battle; at least %d " ..
                     "monsters standing", kHorde, label, ms(median), ms(percentile(horde, 0.99)), median / reference, least))
