-- Capture the flag from the play menu's tile: the player picks a team in the team menu, the bots carry the flags,
-- fight over them and bring them home, and the clock's end decides the battle by the captures. On the way every flag
-- change is watched: taken, dropped, returned, and a point for a team exactly when its carrier sends the enemy flag
-- home while his own stands on its base. Every bot of either team fights: each has killed by the end. With the own
-- player idle, his side is a bot short; both sides still capture on most seeds: each seed prints its captures and
-- leaves the scores in flag_scores/, where scenario.mode_flags.both_sides counts the seeds with captures on both sides.
-- seeds: 1 2 3 4 5 6 7 8 9 10
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("flags", 0)
assert(pawn.team == 0, "the player chose the red team and is in team " .. pawn.team)
local mode = modes.controller("CaptureTheFlagController")
-- The warm-up's captures are not counted: its end clears the scores.
modes.after_warmup(mode)
local flags = all("FlagScript")
assert(#flags == 2, #flags .. " flags on the map")

local ON_BASE, CAPTURED, DROPPED = 0, 1, 2
local seen = {taken = 0, dropped = 0, returned = 0, captures = 0, landed = 0}
local last = {}
-- A dropped flag comes to rest on the ground under where it fell, on the navigation mesh's floor there: it is looked at
-- once it has lain for a second.
local lying = {}
local world = all("WorldHolderScript")[1]
local map = world and world.mapName ~= "" and world.mapName or nil
local function check_landed(flag)
    local at = flag.flag.position
    local path = nav_path(at, at, map)
    local floor = path and path[1]
    if not floor or math.abs(floor.x - at.x) + math.abs(floor.z - at.z) > 0.5 then return end
    assert(math.abs(at.y - floor.y) < 0.6, string.format("a dropped flag rests at height %.2f over a floor at %.2f",
                                                         at.y, floor.y))
    seen.landed = seen.landed + 1
end
for i, flag in ipairs(flags) do last[i] = {state = flag.state, carrier = flag.carrier} end
local scores = {mode.redScore, mode.blueScore}
local shot = false
while battle.gameProcess ~= 3 do
    wait(0.1)
    local homeBy = {}
    for i, flag in ipairs(flags) do
        local was, now = last[i], {state = flag.state, carrier = flag.carrier}
        if now.state ~= was.state then
            if now.state == CAPTURED then seen.taken = seen.taken + 1 end
            if now.state == DROPPED then seen.dropped = seen.dropped + 1 end
            if was.state == DROPPED and now.state == ON_BASE then seen.returned = seen.returned + 1 end
            if was.state == CAPTURED and now.state == ON_BASE then homeBy[1 - flag.team] = i end
        end
        lying[i] = now.state == DROPPED and (lying[i] or 0) + 1 or nil
        if lying[i] == 10 then check_landed(flag) end
        last[i] = now
    end
    local now = {mode.redScore, mode.blueScore}
    for team = 0, 1 do
        local delta = now[team + 1] - scores[team + 1]
        if delta ~= 0 then
            assert(delta == 1, "team " .. team .. "'s score moved by " .. delta)
            local flag = homeBy[team]
            assert(flag, "team " .. team .. " scored without bringing the enemy flag home")
            local own = flags[3 - flag]
            assert(own.state == ON_BASE, "team " .. team .. " scored while its own flag was away")
            seen.captures = seen.captures + 1
            if not shot then
                screenshot("screenshots/mode_flags.png")
                shot = true
            end
        end
    end
    scores = now
end
print(string.format("taken %d, dropped %d, returned %d, captures %d, landed %d, scores %d - %d", seen.taken,
                    seen.dropped, seen.returned, seen.captures, seen.landed, scores[1], scores[2]))
for _, other in ipairs(all("PlayerScript")) do
    if other.bot then
        print(string.format("a bot of team %d: %d frags, %d deaths", other.team, other.frags, other.deadTimes))
        assert(other.frags > 0, "a bot of team " .. other.team .. " never killed")
    end
end
assert(seen.taken > 0 and seen.dropped > 0 and seen.returned > 0, "the flags were not fought over")
assert(seen.captures > 0, "no flag was captured")
assert(seen.landed > 0, "no dropped flag was seen on the ground")
local own, other = modes.team_points()
assert(own == scores[1] and other == scores[2], "the end screen shows " .. own .. " - " .. other)
local title = modes.result_title()
assert(title == modes.title_for(own, other), "the battle ended " .. own .. " - " .. other .. " as " .. tostring(title))
modes.finish()
local file = assert(io.open("flag_scores/seed" .. seed(), "w"))
file:write(string.format("%d %d\n", scores[1], scores[2]))
file:close()
