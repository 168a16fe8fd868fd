-- The shooting range: the pawn enters at once with its loadout, no clock shows, items are not used up, and the range
-- has no end of its own; leaving goes home. Nobody but the player is armed there: a player who stands still for
-- longer than the bots of the other modes take to find and kill him stays untouched, and no bot ever comes.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("shootingRange")
local mode = modes.controller("ShootingRangeController")
assert(not mode.canSpendInventarItems, "the range uses up items")
assert(mode.autoRespawn, "the range waits for a tap to respawn")
assert(pawn.currentWeapon >= 0, "the pawn entered unarmed")
local health = pawn.health
for _ = 1, 24 do
    wait(0.5)
    assert(#all("BotScript") == 0, "a bot came to the range")
    for _, other in ipairs(all("PlayerScript")) do assert(not other.bot, "a bot's pawn stands in the range") end
    assert(not pawn.dead and pawn.health == health, "the idle player was hurt in the range: " .. pawn.health)
end
screenshot("screenshots/mode_shootingrange.png")
modes.end_clock(battle)
wait(2)
assert(battle.gameProcess == 1, "the range ended on a clock")
modes.leave()
