-- The own player defuses the bomb as a newcomer would: once he plays the blue side, he walks to the bomb with W and
-- the mouse, aims at it and holds E. The bar counts the five seconds down; letting go for 0.6 s loses the defuse, and
-- holding E again starts the count from the beginning. The defuse wins the round for the blue side. The bots' brains
-- are switched off first, so that nobody else reaches the bomb or shoots on the way.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("bomb")
local mode = modes.controller("BombController")
modes.after_warmup(mode)
-- The player defuses on the blue side: the first half when the menu put him there, else the second.
local round = mode.round
wait_until(function()
    pawn = steps.own_pawn()
    return pawn and pawn.team == 1 and mode.round ~= round and battle.gameProcess == 1
end, 400)
round = mode.round
for _, brain in ipairs(all("BombBotScript")) do brain.enabled = false end
local bomb = mode.bomb
-- In the freeze time the round money buys: the side swap gave the start money back, which pays for the revolver,
-- not for a rifle.
local shop = "battle_ui/battle_menus/battle_shop/frame/"
-- The pawn's restart at its spawn comes back from the server.
wait(1)
key("b", true)
frame()
key("b", false)
frame()
assert(find(shop .. "products/grid"), "B does not open the shop")
assert(text(shop .. "money") == "800$", "the shop shows the money as " .. tostring(text(shop .. "money")))
click(shop .. "slots/main")
frame()
assert(find(shop .. "products/grid/w2/lock"), "the burst rifle is not locked at 800")
click(shop .. "slots/secondary")
frame()
print("revolver: " .. tostring(text(shop .. "products/grid/w19/count")))
click(shop .. "products/grid/w19")
frame()
assert(text(shop .. "money") == "100$", "the revolver left " .. tostring(text(shop .. "money")))
screenshot("screenshots/bomb_shop.png")
click(shop .. "done")
frame()
assert(text("battle_ui/hud/alive/shop_money/value") == "100$", "the HUD shows the money as " ..
       tostring(text("battle_ui/hud/alive/shop_money/value")))
-- The round's freeze time holds everybody at the spawn.
wait_until(function() return not mode.isPreparing end, 15)
steps.walk_to(bomb.position, 0.9)
steps.look_at(bomb.position, 2)
local hud = "battle_ui/hud/alive/"
assert(find(hud .. "use"), "no use prompt over the bomb")
key("e", true)
wait(2)
assert(bomb.defusing, "holding E does not defuse")
assert(find(hud .. "activity/progress"), "no defuse bar")
print("defusing: " .. tostring(text(hud .. "activity")))
assert(text(hud .. "activity"):find("^3 seconds left$"), "the bar reads " .. tostring(text(hud .. "activity")))
screenshot("screenshots/bomb_defuse.png")
key("e", false)
wait(0.6)
assert(not bomb.defusing, "a pause of 0.6 s keeps the defuse")
key("e", true)
wait(4.6)
assert(not bomb.disarmed, "the count did not start again after the pause")
wait_until(function() return bomb.disarmed end, 1)
key("e", false)
wait_until(function() return mode.round ~= round end, 5)
assert(mode.lastRoundEnd == 1, "the round ended as " .. mode.lastRoundEnd)
modes.leave()
