-- One of two players on a velk-server in a survival battle: both press the survival tile and meet in its room, and
-- no monster comes out, so that the story is the revive's. The first ("a") falls to his death from high over his
-- place; both see his revive token where he fell, and the second ("b") walks into it after its first seconds: the
-- first comes back there on his own client, the second sees him alive at that spot and earns a rescue. Then the
-- second takes the supply car's first-aid slot, which goes on both clients. Each writes what he sees as marks for the
-- test to compare.
-- With "cheat" after them, a third member of the room sends what a cheat would once both have seen the token: each
-- notes the vehicles' death times before and after it, and the first whether he still lies dead; the revive follows.
-- Arguments: the role, a folder for the marks and one for the screenshots, and "cheat" or nothing.
local steps = require "steps"
local modes = require "modes"
local role, folder, shots, cheat = ...
local marks = steps.marks(folder)
cheat = cheat == "cheat"

-- The vehicles on the map, then each point that has seen its vehicle die, with when, in whole seconds.
local function deaths()
    local seen = {"vehicles " .. #all("TransportScript")}
    for id, time in ipairs(all("WorldHolderScript")[1].transportLastDieTime) do
        if time ~= 0 then seen[#seen + 1] = string.format("%d=%.0f", id - 1, time) end
    end
    return table.concat(seen, " ")
end
-- What the cheat sent had time to arrive.
local function after_the_cheat()
    wait_until(function() return marks.has("cheat.sent") end, 120)
    wait(3)
    marks.set(role .. ".deaths_after", deaths())
end

local battle = modes.enter_online(role, marks, "survival")
local me = wait_until(steps.own_pawn, 60)
local mode = modes.controller("Survival")
mode.survivalMonsterSpawnDeltaTime = 1000000
local them = wait_until(function()
    local other = steps.other_pawn()
    return other and not other.dead and other.position.y > -100 and other
end, 60)
marks.set(role .. ".ready")
wait_until(function() return marks.has("a.ready") and marks.has("b.ready") end, 60)

local function place(at) return string.format("%.2f %.2f %.2f", at.x, at.y, at.z) end
local function token()
    local found = all("SurvivalRespawnScript")
    return #found == 1 and found[1].initialized and found[1]
end

if role == "a" then
    local at = me.position
    me.health = 1
    me.position = {x = at.x, y = at.y + 40, z = at.z}
    wait_until(function() return me.dead end, 10)
    local left = wait_until(token, 10)
    if cheat then
        marks.set("a.view", tostring(me.onlineId))
        marks.set("a.deaths_before", deaths())
    end
    marks.set("a.token", place(left.position))
    if cheat then
        after_the_cheat()
        marks.set("a.still", tostring(me.dead))
    end
    -- Nobody comes back by himself in survival: only the mate's touch brings him back.
    wait_until(function()
        local back = steps.own_pawn()
        return back and not back.dead and back
    end, 90)
    -- Where he stands once he has settled, as the other's copy of him stands after it has followed him there.
    wait(2)
    marks.set("a.back", place(steps.own_pawn().position))
    wait_until(function() return marks.has("b.sees") end, 60)
    -- The car's first-aid slot that the other takes is gone here too.
    wait_until(function() return marks.has("b.slots") end, 60)
    wait_until(function() return #all("ItemProxy") == 3 end, 10)
    marks.set("a.slots", tostring(#all("ItemProxy")))
else
    local left = wait_until(token, 60)
    assert(them.dead, "the fallen player stands on this client")
    if cheat then marks.set("b.deaths_before", deaths()) end
    marks.set("b.token", place(left.position))
    if cheat then
        after_the_cheat()
        wait_until(function() return marks.has("a.still") end, 30)
    end
    wait(0.5)
    steps.look_at(left.position, 3)
    screenshot(shots .. "/revive_token_b.png")
    -- A token touched in its first seconds does nothing: the mate steps back, waits them out and walks in.
    local at = left.position
    me.position = {x = at.x + 4, y = at.y + 0.3, z = at.z}
    wait(3.5)
    steps.walk_to(at, 0.2)
    wait_until(function() return not them.dead end, 20)
    wait_until(function() return #all("SurvivalRespawnScript") == 0 end, 5)
    wait(3)
    marks.set("b.sees", place(them.position))
    marks.set("b.saves", tostring(mode.saves))
    -- Then he takes the car's first-aid slot, looking at it from beside the car.
    local car = all("AmmoCar")[1]
    local slot
    for _, proxy in ipairs(all("ItemProxy")) do
        if proxy.type == 0 then slot = proxy end
    end
    local s, c = slot.position, car.position
    local dx, dz = s.x - c.x, s.z - c.z
    local d = math.sqrt(dx * dx + dz * dz)
    -- Round the car, which the walk's map does not know, from wherever the token lay.
    steps.walk_round(c, {x = s.x + dx / d * 1.2, y = me.position.y, z = s.z + dz / d * 1.2}, 0.3)
    steps.look_at({x = s.x, y = s.y + 0.3, z = s.z}, 1)
    wait(0.2)
    me.health = 30
    key("e", true)
    frame()
    key("e", false)
    wait_until(function() return me.health == 100 end, 3)
    marks.set("b.slots", tostring(#all("ItemProxy")))
    wait_until(function() return marks.has("a.slots") end, 30)
end
modes.leave()
marks.set(role .. ".menus")
