-- The exit that wins the bunny hop says so on the result's banner alone: no printed line below the minimap tells of
-- it again under the banner.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn = modes.start("bunnyhop")
modes.after_warmup(modes.controller("BunnyHopController"))
wait(1)
local line = "battle_ui/printed/line1"
assert(find(line) == nil, "a printed line shows before anything was printed")
local exit
for _, trigger in ipairs(all("TriggerScript")) do
    if trigger.type == 4 then exit = trigger end
end
assert(exit, "the course has no exit")
pawn.position = exit.position
local battle = steps.battle()
wait_until(function()
    assert(not (find(line) and text(line .. "/text") == "You reached the exit."), "the exit is told under the banner")
    return battle.gameProcess == 3
end, 10)
modes.result_title()
screenshot("shots/battle_printed_messages.png")
assert(find(line) == nil, "a printed line lies under the result's banner")
