-- Random weapons: the battle runs under the mode's own gravity, each spawn hands out one drawn weapon beside the
-- knife, and the clock's end ranks the players.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("random")
local mode = modes.controller("RandomController")
assert(battle.gravity == -9, "the gravity is " .. battle.gravity)
assert(pawn.currentWeapon >= 0 and pawn.currentWeapon ~= 16, "the pawn holds no drawn weapon: " .. pawn.currentWeapon)
assert(not mode.canShowShop, "the random mode opens the shop")
modes.after_warmup(mode)
wait(1)
screenshot("screenshots/mode_random.png")
local played = modes.play_to_end(battle, 300)
print("bots' best frags " .. played.bots[1].frags .. ", after " .. played.seconds .. " s")
-- The clock's end ranks the players: the idle player, without a kill, is behind the best bot.
local title = modes.result_title()
assert(title == modes.title_for(played.own, played.bots[1].frags), "the battle ended as " .. tostring(title))
modes.finish()
