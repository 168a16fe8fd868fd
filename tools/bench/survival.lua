-- A survival wave of 30 monsters against the teams battle of eight in the same run, under velk-drive (see
-- docs/testing.md):
--   velk-drive --window tools/bench/survival.lua drawn   frames at 1280x720: the wave, then the teams battle
--   velk-drive tools/bench/survival.lua                  the same frames undrawn
-- The wave is the configuration's last row with all of its 30 monsters let out at once and coming one a turn; the
-- own pawn and the supply car are kept standing, so that the monsters keep chasing and striking to the end.
-- With "lead FOLDER" or "mate FOLDER" after those words, two processes on one velk-server play the wave together
-- (tools/bench/survival_two starts them): each client lets out its share and shows the other's as copies, the lead
-- times the frames, and the mate stands with him until the lead marks in FOLDER that he is done. On the real clock
-- of a server a frame is timed by its own work, without the wait for its time.
local steps = require "steps"
local modes = require "modes"
local bench = require "bench"
local percentile, ms, report = bench.percentile, bench.ms, bench.report

local drawn, role, folder = false, nil, nil
for i = 1, select("#", ...) do
    local word = select(i, ...)
    if word == "drawn" then drawn = true end
    if word == "lead" or word == "mate" then role, folder = word, select(i + 1, ...) end
end
local kFrames = 900
local kHorde = 30
local label = drawn and "drawn" or "undrawn"
local timed_frame = bench.timed_frame
if role then
    timed_frame = function()
        frame()
        return frame_work()
    end
end

local pawn
if role then
    local marks = steps.marks(folder)
    modes.enter_online(role == "lead" and "a" or "b", marks, "survival")
    pawn = wait_until(steps.own_pawn, 60)
else
    steps.sign_in()
    pawn = modes.start("survival")
end
local mode = modes.controller("Survival")
local car = all("AmmoCar")[1]
mode.survivalWaveNum = 4
mode.survivalMonsterSpawnDeltaTime = 0
wait_until(function() return mode.state == 1 end, 90)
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
-- The whole horde is out once 30 have come, those of the other client too: a kamikaze that reaches the car before the
-- last one has come blows itself up, and the wave brings no other in its place.
local seen, out = {}, 0
wait_until(function()
    keep_standing()
    for _, monster in ipairs(all("MonsterScript")) do
        if not seen[monster.onlineId] then seen[monster.onlineId], out = true, out + 1 end
    end
    return out >= kHorde
end, 90)

if role == "mate" then
    local marks = steps.marks(folder)
    wait_until(function()
        keep_standing()
        return marks.has("a.timed")
    end, 300)
    modes.leave()
    return
end

local horde, least = {}, kHorde
for i = 1, kFrames do
    keep_standing()
    horde[i] = timed_frame()
    least = math.min(least, alive())
end
local median = percentile(horde, 0.5)
if role then steps.marks(folder).set("a.timed") end
modes.leave()
steps.close_video_offers()

modes.start("teams")
local costs, pawns = {}, 0
for i = 1, kFrames do
    costs[i] = timed_frame()
    if i % 60 == 0 then pawns = math.max(pawns, #all("PlayerScript")) end
end
local reference = percentile(costs, 0.5)
local players = role and "two players" or "one player"
report(string.format("teams of eight %s: median %s, 99th percentile %s; %d pawns", label, ms(reference),
                     ms(percentile(costs, 0.99)), pawns))

report(string.format("survival wave of %d with %s %s: median %s, 99th percentile %s, %.2f times the teams battle; at " ..
                     "least %d monsters standing", kHorde, players, label, ms(median), ms(percentile(horde, 0.99)),
                     median / reference, least))
