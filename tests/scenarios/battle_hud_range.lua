-- The shooting range's panel at the top of the HUD: the own points, from 0, raised by a hit target.
local steps = require "steps"
local modes = require "modes"
local hud = "battle_ui/hud/"
steps.sign_in()
local pawn, battle = modes.start("shootingRange")
local counter = hud .. "top/range/count"
wait_until(function() return find(counter) end, 1)
assert(find(hud .. "top/gungame") == nil, "the shooting range shows the gun game's ladder")
assert(text(counter) == "0", "the range starts with " .. tostring(text(counter)) .. " points")
local target
for _, found in ipairs(all("Target")) do
    if not target or (found.position.z - pawn.position.z) ^ 2 + (found.position.x - pawn.position.x) ^ 2 <
        (target.position.z - pawn.position.z) ^ 2 + (target.position.x - pawn.position.x) ^ 2 then
        target = found
    end
end
assert(target, "the range has no target")
local aim = {x = target.position.x, y = target.position.y + 1.2, z = target.position.z}
wait_until(function()
    steps.fire_at(aim)
    wait(0.3)
    return tonumber(text(counter)) > 0
end, 20)
screenshot("shots/battle_hud_range.png")
modes.leave()
