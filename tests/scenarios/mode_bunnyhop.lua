-- The bunny hop: a course with the melee slot alone and every name shown; a living pawn that reaches the map's exit
-- wins the battle, and the way leads home.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("bunnyhop")
local mode = modes.controller("BunnyHopController")
assert(pawn.currentWeapon == 16, "the pawn holds weapon " .. pawn.currentWeapon .. ", not its knife")
assert(mode.showNames, "the course hides the names")
modes.after_warmup(mode)
wait(1)
screenshot("screenshots/mode_bunnyhop.png")
local exit
for _, trigger in ipairs(all("TriggerScript")) do
    if trigger.type == 4 then exit = trigger end
end
assert(exit, "the course has no exit")
pawn.position = exit.position
local title = modes.result_title()
assert(title == "Victory", "reaching the exit ended the course as " .. tostring(title))
modes.finish()
