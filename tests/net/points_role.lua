-- One of two honest players of a domination battle on a velk-server, while a third member of the room, a program of
-- its own, sends what a cheat would. Both press the domination tile and meet in its room; "a" made it and is its
-- master. Once the warm-up is over the bots stand still (their brains off where they run) and nobody's shots hurt,
-- so that nothing but the cheat could change a point. Each notes the points' holders and the monsters that he sees,
-- tells the test that he is ready and, once the cheat has been sent and had time to arrive, notes them again. Then
-- "b" walks onto a point and stands on it: the master, who sees him there through his stream, decides the capture,
-- and both see the point turn to b's team.
-- Arguments: the role, a folder for the marks and one for the screenshots.
local steps = require "steps"
local modes = require "modes"
local role, folder, shots = ...
local marks = steps.marks(folder)

local battle = modes.enter_online(role, marks, "dominating")
local me = wait_until(steps.own_pawn, 60)
local mode = modes.controller("DominatingController")
local function still()
    for _, brain in ipairs(all("DominatingBotScript")) do brain.enabled = false end
end
battle.damegeDelay = 100000
wait_until(function() still(); return not mode.isWarmup end, 90)
wait_until(function() still(); return steps.other_pawn() end, 60)
wait(1)
still()

local function points()
    local found = all("DominatingPointScript")
    table.sort(found, function(x, y) return x.pointId < y.pointId end)
    return found
end
-- "id:holder" of every point, and the monsters in the world.
local function seen()
    local held = {}
    for _, point in ipairs(points()) do held[#held + 1] = point.pointId .. ":" .. point.teamCaptured end
    return table.concat(held, " ") .. " monsters " .. #all("MonsterScript")
end

local ids = {}
for _, point in ipairs(points()) do ids[#ids + 1] = tostring(point.pointId) end
marks.set(role .. ".points", table.concat(ids, " "))
marks.set(role .. ".team", tostring(me.team))
marks.set(role .. ".before", seen())
marks.set(role .. ".ready")
wait_until(function() still(); return marks.has("cheat.sent") end, 120)
wait(3)
still()
marks.set(role .. ".after", seen())
screenshot(shots .. "/points_after_cheat_" .. role .. ".png")

-- The honest capture: "b" stands on the first point that his team does not hold, until the master gives it him.
if role == "b" then
    local point
    for _, each in ipairs(points()) do
        if not point and each.teamCaptured ~= me.team then point = each end
    end
    steps.walk_last_steps(point.position, 0.4)
    wait_until(function() still(); return point.teamCaptured == me.team end, 20)
    marks.set("b.captured", point.pointId .. ":" .. me.team)
else
    wait_until(function() still(); return marks.has("b.captured") end, 60)
    local id, team = marks.read("b.captured"):match("(%d+):(%d+)")
    for _, point in ipairs(points()) do
        if point.pointId == tonumber(id) then
            wait_until(function() return point.teamCaptured == tonumber(team) end, 5)
            marks.set("a.captured", point.pointId .. ":" .. point.teamCaptured)
        end
    end
end
wait_until(function() return marks.has("a.captured") and marks.has("b.captured") end, 30)
modes.leave()
marks.set(role .. ".menus")
