-- One of two honest players of a battle royale on a velk-server, while a third member of the room, a program of its
-- own, sends what a cheat would. Both press the royale's tile and meet in its room; once both have landed, the bots
-- stand still at the zone's centre and nobody's shots hurt, so that nothing but the cheat could take loot. Each notes
-- how much loot is left, tells the test that he is ready and, once the cheat has been sent and had time to arrive,
-- notes it again. Then "b" walks into the nearest weapon and takes it, and both see it go.
-- Arguments: the role, a folder for the marks and one for the screenshots.
local steps = require "steps"
local modes = require "modes"
local role, folder, shots = ...
local marks = steps.marks(folder)

local battle = modes.enter_online(role, marks, "battleroyale")
local me = wait_until(steps.own_pawn, 60)
local mode = modes.controller("BattleroyaleController")
battle.damegeDelay = 100000
local function still()
    local middle = mode.zoneCentre
    for _, other in ipairs(all("PlayerScript")) do
        if other.bot and other.nextMovement < 1e8 then
            other.nextMovement = 1e9
            other.position = {x = middle.x, y = 30, z = middle.z}
        end
    end
end
wait_until(function() still(); return me.grounded and me.position.y < 10 end, 60)
wait_until(function() still(); return steps.other_pawn() end, 60)
wait(3)
still()

marks.set(role .. ".loot", tostring(mode.lootCount))
marks.set(role .. ".before", tostring(mode.lootLeft))
marks.set(role .. ".ready")
wait_until(function() still(); return marks.has("cheat.sent") end, 120)
wait(3)
marks.set(role .. ".after", tostring(mode.lootLeft))
screenshot(shots .. "/loot_after_cheat_" .. role .. ".png")

local function shown(index)
    for _, loot in ipairs(all("FastWorldPickup")) do
        if loot.index == index then return loot end
    end
end
if role == "b" then
    local weapon, distance
    for _, loot in ipairs(all("FastWorldPickup")) do
        local at = loot.position
        local d = math.sqrt((at.x - me.position.x) ^ 2 + (at.z - me.position.z) ^ 2)
        if loot.weaponId >= 0 and math.abs(at.y - me.position.y) < 1.5 and (not distance or d < distance) then
            weapon, distance = loot, d
        end
    end
    local index = weapon.index
    steps.walk_last_steps(weapon.position, 0.3)
    wait_until(function() return not shown(index) end, 10)
    marks.set("b.took", tostring(index))
else
    wait_until(function() return marks.has("b.took") end, 90)
    local index = tonumber(marks.read("b.took"))
    wait_until(function() return not shown(index) end, 5)
    marks.set("a.took", tostring(index))
end
wait_until(function() return marks.has("a.took") and marks.has("b.took") end, 30)
modes.leave()
marks.set(role .. ".menus")
