-- The snipers' team battle: the own pawn enters with a rifle of the tactical group and a melee weapon only, and the
-- battle ends on its clock like any team battle.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("snipers")
local mode = modes.controller("TeamSniperController")
local tactical = {[3] = true, [6] = true, [7] = true, [10] = true, [13] = true, [15] = true}
assert(tactical[pawn.currentWeapon], "the pawn holds weapon " .. pawn.currentWeapon .. ", no sniper's weapon")
modes.after_warmup(mode)
wait(1)
screenshot("screenshots/mode_snipers.png")
local played = modes.play_to_end(battle, 300)
-- The score limit or the clock's end decides by the team scores, which the bots' kills made.
local own, other = modes.team_points()
print("scores " .. own .. " - " .. other .. ", bots' best frags " .. played.bots[1].frags .. ", after " ..
      played.seconds .. " s")
assert(own + other > 0, "no team scored")
local title = modes.result_title()
assert(title == modes.title_for(own, other), "the battle ended " .. own .. " - " .. other .. " as " .. tostring(title))
modes.finish()
