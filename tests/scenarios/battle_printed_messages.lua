-- A line printed for the player shows: the pawn that reaches the bunny hop's exit reads "You reached the exit." below
-- the minimap, where the line stays while the battle that the exit won ends.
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
wait_until(function() return find(line) end, 2)
assert(text(line .. "/text") == "You reached the exit.", "the printed line reads " .. tostring(text(line .. "/text")))
screenshot("shots/battle_printed_messages.png")
modes.result_title()
assert(find(line), "the printed line leaves with the HUD")
