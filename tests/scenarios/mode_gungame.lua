-- The gun game: the pawn starts on the first step of the room's ladder, and only the end of the ladder ends the
-- battle, the clock's never; the way leads home.
-- seeds: 1 2
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("gungame")
local mode = modes.controller("GunGameController")
assert(mode.level == 0 and mode.killcnt == 0, "the ladder does not start at its first step")
assert(mode.finalLevel == 7, "the ladder has " .. mode.finalLevel .. " steps")
assert(pawn.currentWeapon == 0 or pawn.currentWeapon == 19, "the first step is no pistol: " .. pawn.currentWeapon)
modes.after_warmup(mode)
wait(1)
screenshot("screenshots/mode_gungame.png")
-- The idle player stays on the first step; a bot climbs the whole ladder, its knife step too, and ends the battle
-- for everybody, whatever the room's ladder drew.
local played = modes.play_to_end(battle, 600)
local top = 0
for _, brain in ipairs(all("GunGameBotScript")) do top = math.max(top, brain._level) end
print("bots' best frags " .. played.bots[1].frags .. ", top step " .. top .. ", after " .. played.seconds .. " s")
assert(top == mode.finalLevel, "the battle ended with the best bot on step " .. top)
assert(mode.level == 0, "the idle player climbed to step " .. mode.level)
local title = modes.result_title()
assert(title == "Defeat", "a bot's finished ladder ended the battle as " .. tostring(title))
modes.finish()
