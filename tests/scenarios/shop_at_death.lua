-- The loadout shop of the practice battle on the oasis closes when its pawn dies, so that the death screen is not
-- hidden under it.
local steps = require "steps"
local pawn = steps.practice_battle()
wait(1)

local shop = "battle_ui/battle_menus/battle_shop/frame/"
key("b", true)
frame()
key("b", false)
frame()
assert(find(shop .. "products/grid"), "B does not open the shop")

-- A fall from high above the keep kills.
pawn.health = 1
pawn.position = {31.5, 40, 8}
wait_until(function() return pawn.dead end, 6)
frame()
assert(find(shop) == nil, "the shop stays open over the death screen")
assert(find("battle_ui/hud/dead/card") ~= nil, "no death screen")
