-- A player in a battle royale, as a new user plays it: he lands with his knife, walks to the nearest weapon lying
-- on the map with W and the mouse and takes it by walking into it, then to the nearest item and takes it with the
-- use key; each goes from the map for everybody. Until the zone's first move nobody is hurt by it. Once it has
-- closed in, he walks out of it into its red fog, loses health there, and walks back in.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("battleroyale")
local mode = modes.controller("BattleroyaleController")
wait_until(function() return pawn.grounded and pawn.position.y < 10 end, 30)
local knife = pawn.currentWeapon
-- The bots stand still far off, so that the loot and the zone are the player's alone: a bot that met him on his
-- way ended the road.
steps.park_bots()

local function nearest(wanted)
    local best, distance
    for _, loot in ipairs(all("FastWorldPickup")) do
        local at = loot.position
        local d = math.sqrt((at.x - pawn.position.x) ^ 2 + (at.z - pawn.position.z) ^ 2)
        if wanted(loot) and math.abs(at.y - pawn.position.y) < 1.5 and (not distance or d < distance) then
            best, distance = loot, d
        end
    end
    return best
end

local weapon = assert(nearest(function(loot) return loot.weaponId >= 0 end), "no weapon lies on the map")
local id, path = weapon.weaponId, weapon.object.path
steps.walk_to(weapon.position, 0.3)
wait_until(function() return pawn.currentWeapon == id end, 5)
assert(not find(path), "the weapon is still on the map")
assert(pawn.currentWeapon ~= knife, "the player still holds his knife")
screenshot("screenshots/royale_loot.png")

local item = assert(nearest(function(loot) return loot.itemId >= 0 end), "no item lies on the map")
path = item.object.path
steps.walk_to(item.position, 0.3)
assert(find(path), "the item went before the use key was pressed")
key("e", true)
frame()
key("e", false)
wait_until(function() return not find(path) end, 5)
assert(pawn.health == 100, "the player was hurt before the zone moved: " .. pawn.health)
screenshot("screenshots/royale_hud.png")

-- Once the zone has closed in, the player walks out of it: the world turns to red fog around him and he loses
-- health every second; back inside, the fog clears. The bots stand still meanwhile, at the zone's centre, where
-- they outlive the walk.
local middle = mode.zoneCentre
for _, other in ipairs(all("PlayerScript")) do
    if other.bot then
        other.nextMovement = 1e9
        other.position = {x = middle.x, y = 30, z = middle.z}
    end
end
wait_until(function() return mode.zoneStage >= 2 end, 200)
-- Out along the line from the zone's centre through where he stands.
local centre, radius = mode.zoneCentre, mode.zoneRadius
local dx, dz = pawn.position.x - centre.x, pawn.position.z - centre.z
local length = math.sqrt(dx * dx + dz * dz)
if length < 1 then dx, dz, length = 1, 0, 1 end
local outside = {x = centre.x + dx / length * (radius + 8), y = pawn.position.y, z = centre.z + dz / length * (radius + 8)}
steps.walk_to(outside, 1.5)
wait_until(function() return pawn.inDamageZone end, 3)
local before = pawn.health
wait(2.2)
assert(pawn.health < before, "outside the zone the player keeps his health " .. pawn.health)
steps.look_at({x = centre.x, y = pawn.position.y + 1, z = centre.z}, 3)
screenshot("screenshots/royale_outside_zone.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/royale_outside_zone_1080.png")
window_size(1280, 720)
frame()
steps.walk_to({x = centre.x + dx / length * (radius - 6), y = pawn.position.y, z = centre.z + dz / length * (radius - 6)}, 1.5)
wait_until(function() return not pawn.inDamageZone end, 3)
wait(0.5)
screenshot("screenshots/royale_inside_zone.png")
modes.leave()
