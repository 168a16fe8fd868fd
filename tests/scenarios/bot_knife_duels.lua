-- A newcomer with his knife against a fresh knives bot: the scripted player of the duels, who reacts a quarter of a
-- second late, turns no faster than a hand on a mouse and strikes once the bot is within his knife's reach, meets
-- the bots of an offline knives battle one at a time, 8 m apart and facing away, each rival at the weak difficulty
-- that the content gives a bot which kills as often as it dies. He wins at least a third of those duels (the
-- battle ends when he has won as many as its score limit), and each time he falls he respawns under his spawn
-- protection.
local steps = require "steps"
steps.sign_in()
local modes = require "modes"
local duels = require "duels"
local _, battle = modes.start("knives")
modes.after_warmup(modes.controller("KnivesController"))
battle.gameEndTime = battle.gameEndTime + 1200
math.randomseed(10)

local kReach = 1.8  -- m: the knife's reach of 2 from the eyes, less a little
local accuracy, force = duels.weak_values()
local function rival_of()
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.bot and not pawn.dead then return pawn end
    end
end
-- A fresh bot, with as many deaths as kills, plays at the weak difficulty.
local function freshen(brain)
    brain._deaths = brain._kills
    brain.stupidBot, brain.accuracy, brain.autoAimForce = true, accuracy, force
end

local wins, losses, draws, comebacks = duels.play(battle, 40, 8, kReach, rival_of, freshen)
local decided = wins + losses
local share = wins / decided
print(string.format("won %d, lost %d, undecided %d: %.0f%% of the decided duels", wins, losses, draws, share * 100))
-- Each fall ends in a respawn; a player who fell in no duel has none to show.
assert(losses == 0 or comebacks > 0, "the player never came back to life")
-- The battle ends once the player has killed as often as its score limit asks; a duel in which both fell counts
-- his kill but decides nothing.
assert(decided + draws >= 15 and decided >= 12, "only " .. decided .. " of " .. decided + draws .. " duels were decided")
assert(share >= 1 / 3, string.format("the player won only %.0f%% of the duels", share * 100))
