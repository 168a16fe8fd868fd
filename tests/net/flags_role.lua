-- One of two players on a velk-server in a capture-the-flag battle: both press the flags tile, meet in its lobby and
-- pick opposite teams in the team menu, "a" the red and "b" the blue; the bots that fill the teams carry the flags.
-- Once the warm-up is over, "a" brings the blue flag home himself: he is put a few steps from it, walks onto it with
-- the keys and the mouse, is put a few steps from his own base and walks onto it. Each notes every change of the two
-- team scores, each a capture, and, once the clock has ended the battle, the red and the blue score and the title
-- that its end screens show, for the test to compare.
-- Arguments: the role, a folder for the marks and one for the screenshots.
local steps = require "steps"
local modes = require "modes"
local role, folder, shots = ...
local marks = steps.marks(folder)

-- The second presses once the first's room is there, so that both come into one room.
local battle = modes.enter_online(role, marks, "flags")
local team = role == "a" and 0 or 1
local join = "battle_ui/battle_menus/start_teams/team" .. team .. "/join"
wait_until(function() return find(join) end, 60)
click(join)
local pawn = wait_until(steps.own_pawn, 60)
assert(pawn.team == team, "the player chose team " .. team .. " and is in team " .. pawn.team)
local mode = modes.controller("CaptureTheFlagController")
local flags = wait_until(function() local found = all("FlagScript"); return #found == 2 and found end, 30)
table.sort(flags, function(x, y) return x.team < y.team end)
local ON_BASE, CAPTURED = 0, 1

-- Each line: the red and the blue score after a capture.
local captures = {}
local scores = {mode.redScore, mode.blueScore}
local function note()
    local now = {mode.redScore, mode.blueScore}
    if now[1] ~= scores[1] or now[2] ~= scores[2] then
        captures[#captures + 1] = string.format("%d:%d", now[1], now[2])
        if #captures == 1 then screenshot(shots .. "/flags_capture_" .. role .. ".png") end
        scores = now
    end
end

if role == "a" then
    modes.after_warmup(mode)
    local red, blue = flags[1], flags[2]
    wait_until(function() note(); return red.state == ON_BASE and blue.state == ON_BASE end, 90)
    -- Shots would end the run; the spawn protection covers him on his own client, which decides his wounds.
    battle.damegeDelay = 100000
    steps.walk_last_steps(blue.flagBase.position, 0.3)
    wait_until(function() note(); return blue.state == CAPTURED and blue.carrier == steps.own_pawn().onlineId end, 10)
    wait_until(function() note(); return red.state == ON_BASE end, 90)
    steps.walk_last_steps(red.flagBase.position, 0.3)
    wait_until(function() note(); return mode.redScore > 0 end, 10)
    battle.damegeDelay = 3
    marks.set("a.captured")
end
while battle.gameProcess ~= 3 do
    wait(0.1)
    note()
end
marks.set(role .. ".captures", table.concat(captures, "\n"))
local red, blue = modes.team_points()
marks.set(role .. ".result", string.format("%s %d %d", modes.result_title(), red, blue))
screenshot(shots .. "/flags_result_" .. role .. ".png")
modes.finish()
marks.set(role .. ".menus")
