-- A newcomer against the weakest bots: a scripted player who notices a bot a quarter of a second late and turns no
-- faster than a hand on a mouse meets the bots of a beginner's offline match one at a time, in the open, 15 m apart
-- and facing away, and wins about a third of those duels. Each time he falls, he respawns under his spawn protection.
local steps = require "steps"
steps.sign_in()
local modes = require "modes"
local duels = require "duels"
steps.start_battle("teams")
local battle = steps.battle()
modes.after_warmup(modes.controller("TeamShooterController"))
-- The duels take longer than one battle's clock; only they score, and fewer than the score limit.
battle.gameEndTime = battle.gameEndTime + 1200
math.randomseed(10)

local function enemy_of(me)
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.bot and pawn.team ~= me.team and not pawn.dead then return pawn end
    end
end
-- A fresh bot: as many deaths as kills.
local function freshen(brain) brain._deaths = brain._kills end

local wins, losses, draws, comebacks = duels.play(battle, 60, 15, nil, enemy_of, freshen)
local share = wins / (wins + losses)
print(string.format("won %d, lost %d, undecided %d: %.0f%% of the decided duels", wins, losses, draws, share * 100))
assert(comebacks > 0, "the player never came back to life")
assert(wins + losses >= 40, "only " .. wins + losses .. " duels were decided")
-- About a third, within three standard deviations of the share that so many duels can show: about 0.18 either way
-- for 60, so that a change of the menus' timing, which draws other duels, does not fail it while a wrong difficulty
-- (a half, or a tenth) does.
local decided = wins + losses
local spread = 3 * math.sqrt((1 / 3) * (2 / 3) / decided)
assert(math.abs(share - 1 / 3) <= spread, string.format("the player won %.0f%% of the duels, beyond %.0f%% +- %.0f%%",
    share * 100, 100 / 3, spread * 100))
