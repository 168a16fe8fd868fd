-- The shooting range's panel at the top of the HUD: the own points, from 0, raised by a hit target. Then the rows
-- at the bottom, with a grenade from the loadout shop in the item row: from 4:3 to 21:9 they stay apart and left of
-- the held weapon, whose picture begins some 0.29 of the window's height right of its centre; a quick tap of G
-- throws the grenade.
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

local shop = "battle_ui/battle_menus/battle_shop/frame/"
steps.tap("b")
click(shop .. "slots/assault")
frame()
click(shop .. "products/grid/i6")
frame()
click(shop .. "done")
local alive = hud .. "alive/"
wait_until(function() return find(alive .. "items/slot1") end, 2)
local function apart(a, b)
    return a.x + a.width <= b.x or b.x + b.width <= a.x or a.y + a.height <= b.y or b.y + b.height <= a.y
end
for _, size in ipairs({{1024, 768}, {1280, 720}, {2520, 1080}}) do
    window_size(size[1], size[2])
    wait(0.1)
    local item = rect(alive .. "items/slot1")
    for slot = 1, 3 do
        local weapon = rect(alive .. "weapons/slot" .. slot)
        assert(apart(item, weapon), "at " .. size[1] .. " the grenade's badge meets weapon slot " .. slot)
        assert(weapon.x + weapon.width <= size[1] / 2 + 0.27 * size[2],
            "at " .. size[1] .. " weapon slot " .. slot .. " lies over the held weapon")
    end
    assert(item.x + item.width <= size[1] / 2 + 0.27 * size[2], "at " .. size[1] .. " the item row lies over the held weapon")
    assert(apart(rect(alive .. "weapons"), rect(alive .. "health")), "at " .. size[1] .. " the weapon row meets the health")
    screenshot("shots/battle_hud_range_" .. size[1] .. ".png")
end
window_size(1280, 720)
frame()

-- G pressed and let go within one frame, as a quick tap on a fast machine comes, throws the grenade, up and away.
local at = pawn.position
steps.look_at({x = at.x, y = at.y + 30, z = at.z + 60}, 2)
key("g", true)
key("g", false)
wait_until(function() return #all("NetGrenadeScript") > 0 end, 2)
modes.leave()
