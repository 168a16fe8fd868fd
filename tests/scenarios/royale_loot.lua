-- A player in a battle royale, as a new user plays it: he lands with his knife, walks to the nearest weapon lying
-- on the map with W and the mouse and takes it by walking into it, then to the nearest item and takes it with the
-- use key; each goes from the map for everybody. Until the zone's first move nobody is hurt by it.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("battleroyale")
local mode = modes.controller("BattleroyaleController")
wait_until(function() return pawn.grounded and pawn.position.y < 10 end, 30)
local knife = pawn.currentWeapon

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
modes.leave()
