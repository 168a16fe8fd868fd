-- seeds: 1
-- Survival's supplies, offline and alone: as the first wave starts the master puts weapons on the loot points round
-- the car, outlined, and the player walks to one and picks it up with the use key; during the wave health packs
-- come, and one heals him. At the car he looks at its first-aid slot and takes it: the slot is gone, and back half a
-- minute later. The monsters stay in their gates, so that the story is the supplies'.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("survival")
local mode = modes.controller("Survival")
mode.survivalMonsterSpawnDeltaTime = 1000000
wait_until(function() return mode.state == 1 end, 10)

local points = all("RespLootPoint")
assert(#points == 6, #points .. " loot points on the map")
local function holding(kind, number)
    local found = {}
    for _, point in ipairs(points) do
        if point.kind == kind and (not number or point.number == number) then table.insert(found, point) end
    end
    return found
end
local function nearest(list)
    local best, at
    for _, point in ipairs(list) do
        local p = point.position
        local d = (p.x - pawn.position.x) ^ 2 + (p.z - pawn.position.z) ^ 2
        if not best or d < best then best, at = d, point end
    end
    return at
end
local function use_key()
    key("e", true)
    frame()
    key("e", false)
    frame()
end

-- The wave's weapons lie on two points.
local weapons = holding(4)
assert(#weapons == 2, #weapons .. " weapons on the loot points as the wave starts")
for _, point in ipairs(weapons) do assert(point.shown, "a loot weapon shows nothing") end
local point = nearest(weapons)
local weapon = point.number
steps.walk_to(point.position, 0.3)
wait(0.5)
steps.look_at(point.position, 2)
screenshot("screenshots/survival_loot.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/survival_loot_1080.png")
window_size(1280, 720)
frame()
-- From the pistol, so that the weapon in hand afterwards is the one picked up.
key("2", true)
frame()
key("2", false)
wait_until(function() return pawn.currentWeapon == 0 end, 3)
use_key()
wait_until(function() return pawn.currentWeapon == weapon end, 3)
assert(point.kind == -1 and not point.shown, "the point still holds " .. point.kind .. " " .. point.number)

-- The car's first-aid slot, from where a player stands beside the car.
local car = all("AmmoCar")[1]
local slot
for _, proxy in ipairs(all("ItemProxy")) do
    if proxy.type == 0 then slot = proxy end
end
assert(slot, "the car has no first-aid slot")
local s, c = slot.position, car.position
local dx, dz = s.x - c.x, s.z - c.z
local d = math.sqrt(dx * dx + dz * dz)
steps.walk_to({x = s.x + dx / d * 1.2, y = pawn.position.y, z = s.z + dz / d * 1.2}, 0.3)
steps.look_at({x = s.x, y = s.y + 0.3, z = s.z}, 1)
wait(0.2)
screenshot("screenshots/survival_car_slot.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/survival_car_slot_1080.png")
window_size(1280, 720)
frame()
pawn.health = 30
use_key()
wait_until(function() return pawn.health == 100 end, 2)
local slots = #all("ItemProxy")
assert(slots == 3, slots .. " slots shown after one was taken")
wait(31)
assert(#all("ItemProxy") == 4, "the first-aid slot did not come back")

-- The health packs of the wave come half a minute after its weapons.
local packs = wait_until(function()
    local found = holding(3, 13)
    return #found > 0 and found
end, 10)
point = nearest(packs)
-- Round the car, which the walk's map does not know: the straight way to the pack may run through it.
steps.walk_round(c, point.position, 0.3)
pawn.health = 20
wait(0.5)
use_key()
wait_until(function() return pawn.health == 100 end, 3)
assert(point.kind == -1, "the health pack is still there")
print(string.format("picked up weapon %d and a health pack; %d loot points hold something", weapon,
                    #points - #holding(-1)))
modes.leave()
