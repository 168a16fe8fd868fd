-- Killed by the monsters of a mission: the card names the monster with its own mark, not a player's avatar, and
-- leaves no empty slots of a weapon; the banner counts the wait down and asks for a click only once a click brings
-- the player back; the first click does, and with full health.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local dead = "battle_ui/hud/dead/"


local battle = modes.play_mission("Dockyard Cleanup", "MissionKillNMonsters")
local pawn = wait_until(steps.own_pawn, 30)
local full = pawn.health
-- The player stands where he came in and waits for the monsters.
wait_until(function() return pawn.dead end, 120)
wait(1)
assert(find(dead .. "card"), "no card after the death")
assert(text(dead .. "card/name") == "Zombie", "the card names " .. tostring(text(dead .. "card/name")))
assert(find(dead .. "card/avatar/monster") and not find(dead .. "card/avatar/picture"),
       "the monster's card shows a player's avatar")
assert(not find(dead .. "card/modules/m1"), "the monster's card shows empty slots of modules")
screenshot("screenshots/mission_killed_by_monster.png")

-- Each click while the banner counts does nothing; the first click once it asks for one brings the player back.
local function click_view()
    point(640, 560)
    button(0, true)
    frame()
    button(0, false)
    frame()
end
local back
wait_until(function()
    local banner = text(dead .. "respawn")
    assert(banner == "Click to respawn" or banner:match("^Respawn in %d+$"), "the banner reads " .. tostring(banner))
    click_view()
    back = steps.own_pawn()
    if banner == "Click to respawn" then
        assert(back, "the click that the banner asked for did not respawn the player")
    elseif back then
        -- The wait may end in the frame of the click.
        assert(banner == "Respawn in 1", "a click respawned the player while the banner read " .. banner)
    end
    return back
end, 60)
assert(back.health == full, "the player respawned with " .. back.health .. " health of " .. full)
