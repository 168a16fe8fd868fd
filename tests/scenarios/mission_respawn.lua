-- Killed by the monsters of a mission: the card names the monster with its own mark, not a player's avatar, and
-- leaves no empty slots of a weapon; the banner counts the wait down and asks for a click only once a click brings
-- the player back; the first click does, and with full health, at a place away from the living monsters.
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

-- Each click in the middle of the view while the banner counts does nothing; the first click once it asks for one brings the player back.
local function click_view()
    point(640, 360)
    button(0, true)
    frame()
    button(0, false)
    frame()
end
-- The dockyard's free places (tagged "Respawn" in its scene); of them the player comes back at the one whose nearest
-- living monster is farthest away.
local places = {{14, 20}, {46, 30}, {59, 25}, {24, 24}, {49, 75}, {17, 65}, {4, 70}, {39, 71}}
local function nearest_monster(x, z)
    local nearest = math.huge
    for _, monster in ipairs(all("MonsterScript")) do
        if not monster.dead then
            local at = monster.position
            nearest = math.min(nearest, math.sqrt((at.x - x) ^ 2 + (at.z - z) ^ 2))
        end
    end
    return nearest
end
local farthest
local back
wait_until(function()
    farthest = nil
    for _, place in ipairs(places) do
        if not farthest or nearest_monster(place[1], place[2]) > nearest_monster(farthest[1], farthest[2]) then
            farthest = place
        end
    end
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
assert(nearest_monster(0, 0) ~= math.huge, "no monster was alive at the respawn")
local at = back.position
assert(math.abs(at.x - farthest[1]) < 0.5 and math.abs(at.z - farthest[2]) < 0.5,
       string.format("the player came back at %.0f, %.0f, %.1f m from a living monster; the farthest place was %d, %d",
                     at.x, at.z, nearest_monster(at.x, at.z), farthest[1], farthest[2]))
