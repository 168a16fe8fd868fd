-- The own player carries the enemy flag home as a newcomer would, with W and the mouse. He joins the red team in the
-- team menu and reads which team he is in; with the bots' brains switched off he walks into the blue base, takes its
-- flag, walks back into his own base, where his flag stands, and scores: the red team's score grows by one and
-- golden sparks rise over the base. Switched on again, the bots walk on. Nobody's shots wound him on the way, and he
-- is put a few steps from where he goes.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
window_size(1280, 720)
local pawn, battle = modes.start("flags", 0)
local mode = modes.controller("CaptureTheFlagController")
assert(pawn.team == 0, "the player chose the red team and is in team " .. pawn.team)

-- The printed lines under the minimap tell him his team.
local function printed(wanted)
    for i = 1, 6 do
        local line = "battle_ui/printed/line" .. i .. "/text"
        if find(line) and text(line) == wanted then return true end
    end
end
wait_until(function() return printed("Your team: Red team") end, 2)
screenshot("screenshots/flag_team.png")

battle.damegeDelay = 100000
-- The room fills with bots of both teams first; each is switched off as it comes, before it can reach a flag.
local brains, teams = {}, {}
local function hold_bots()
    for _, brain in ipairs(all("FlagBotScript")) do
        brain.enabled = false
        teams[brain.team] = true
        table.insert(brains, brain)
    end
end
wait_until(function() hold_bots() return teams[0] and teams[1] and #brains >= 5 end, 30)

local own, enemy
for _, flag in ipairs(all("FlagScript")) do
    if flag.team == pawn.team then own = flag else enemy = flag end
end
assert(own and enemy, "the map lacks a team's flag")

local ON_BASE, CAPTURED = 0, 1
wait_until(function() hold_bots() return not mode.isWarmup end, 60)
wait_until(function() hold_bots() return enemy.state == ON_BASE and own.state == ON_BASE end, 60)
local score = mode.redScore
steps.walk_last_steps(enemy.object.position, 0.5)
wait_until(function() return enemy.state == CAPTURED end, 3)
assert(enemy.carrier == pawn.onlineId, "the blue flag went to " .. enemy.carrier .. ", not to the player")
assert(pawn.carryingTheFlag, "the player does not carry the flag he took")
steps.walk_last_steps(own.object.position, 0.5)
wait_until(function() return mode.redScore ~= score end, 3)
assert(mode.redScore == score + 1, "a capture gave the red team " .. mode.redScore - score .. " points")
assert(enemy.state == ON_BASE, "the blue flag did not go home with the capture")
assert(not pawn.carryingTheFlag, "the player still carries a flag")
local sparks
for _, effect in ipairs(all("AutoDestroyScript")) do
    if effect.object.name == "flag_captured" then sparks = effect end
end
assert(sparks, "no sparks rise over the base")
local at, base = sparks.object.position, own.object.position
assert(math.abs(at.y - base.y - 2) < 0.1 and math.abs(at.x - base.x) + math.abs(at.z - base.z) < 0.1,
       "the sparks rise elsewhere than over the base")
key("s", true)
wait(0.8)
key("s", false)
steps.look_at(at, 2)
screenshot("screenshots/flag_captured.png")

-- The bots, switched on again, walk on.
local before = {}
for i, brain in ipairs(brains) do
    brain.enabled = true
    before[i] = brain.object.position
end
wait(3)
for i, brain in ipairs(brains) do
    local now = brain.object.position
    assert(brain.dead or math.abs(now.x - before[i].x) + math.abs(now.z - before[i].z) > 1,
           "a bot switched on again stands still")
end
battle.damegeDelay = 3
modes.leave()
