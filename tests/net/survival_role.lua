-- One of two players on a velk-server in a survival battle of one wave: both press the survival tile and meet in its
-- room. Each client spawns its share of the wave, so each sees monsters that the other simulates and streams; each
-- notes whether such a copy walks, then both shoot the nearest monsters, whoever owns them, until the master ends
-- the wave; each notes the kills it was told of and the result for the test to compare. The own pawn is kept alive,
-- so that the story is the network's and not the aim's.
-- Arguments: the role, a folder for the marks and one for the screenshots.
local steps = require "steps"
local modes = require "modes"
local role, folder, shots = ...
local marks = steps.marks(folder)

local battle = modes.enter_online(role, marks, "survival")
local pawn = wait_until(steps.own_pawn, 60)
local mode = modes.controller("Survival")
mode.survivalMaxWave = 1
wait_until(function() return mode.state == 1 end, 90)

-- A copy of a monster that the other client simulates: it follows his stream across the map.
local copy = wait_until(function()
    pawn.health = 100
    for _, monster in ipairs(all("MonsterScript")) do
        if monster.type == 1 and not monster.isDead and monster.position.y > -100 then return monster end
    end
end, 60)
local from = copy.position
wait(3)
local to = copy.position
local walked = math.sqrt((to.x - from.x) ^ 2 + (to.z - from.z) ^ 2)
marks.set(role .. ".copy", walked > 1 and "walks" or string.format("stands %.2f", walked))
screenshot(shots .. "/survival_" .. role .. ".png")

local tries, last_id, last_health, misses = 0, nil, nil, 0
while mode.state == 1 and battle.gameProcess ~= 3 do
    pawn.health = 100
    tries = tries + 1
    assert(tries < 900, "the wave was not over after 900 aims")
    local target = modes.nearest_monster(pawn)
    if target then
        local p = target.position
        -- A monster behind the car is out of the line of fire: the player walks round to its other side.
        if target.onlineId == last_id and target.health == last_health then
            misses = misses + 1
        else
            last_id, last_health, misses = target.onlineId, target.health, 0
        end
        if misses >= 10 then
            local car = all("AmmoCar")[1]
            local dx, dz = p.x - car.position.x, p.z - car.position.z
            local d = math.max(math.sqrt(dx * dx + dz * dz), 0.1)
            pcall(steps.walk_to, {x = p.x + dx / d * 4, y = p.y, z = p.z + dz / d * 4}, 1)
            misses = 0
        end
        pcall(steps.fire_at, {x = p.x, y = p.y + 1, z = p.z}, 3)
    else
        wait(0.25)
    end
end
marks.set(role .. ".kills", mode.survivalKilledMonsters .. "/" .. mode.survivalMonstersPerWave)
wait_until(function() return battle.gameProcess == 3 end, 60)
marks.set(role .. ".result", modes.result_title())
modes.finish()
marks.set(role .. ".menus")
