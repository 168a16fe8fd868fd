-- The kills made with a worn stattrack skin, counted by the backend. Alone, it signs a fresh player in and stops.
-- Given a folder (StattrackKillsTest, which has given the player the stattrack copy of the rifle's desert skin and
-- put it on the rifle), the player hunts the bots of a teams battle with that rifle, whose counter counts his kills;
-- back on the home tab the arsenal's rifle shows the count on its counter, and the count goes to the folder, for the
-- test to find the same in the backend's database. Picture: screenshots/stattrack_kills_arsenal.png.
local steps = require "steps"
local modes = require "modes"
local folder = ...
steps.sign_in()
if not folder then return end

-- A counter that counts on a stattrack skin: in battle the one on the rifle in hand, in the menus the arsenal's.
local function counter()
    for _, track in ipairs(all("StatTrack")) do
        if track.skinId >= 0 then return track end
    end
end

local _, battle = modes.start("teams")
modes.after_warmup(modes.controller("TeamShooterController"))
local held = wait_until(function() return counter() end, 10)
local before = held.CountKills
assert(before == 0, "the new skin's counter starts at " .. before)
local frags = modes.hunt_to_end(battle)
assert(frags > 0, "the own pawn killed nobody")
modes.finish()

-- The arsenal's rifle wears the skin, and its counter shows the battle's kills.
local arsenal = "ui/menu/tabs/ARSENAL_QD/"
click("ui/menu/tabs/home/menu_buttons/arsenal")
wait_until(function() return find(arsenal .. "products/list/grid/w5") end, 5)
click(arsenal .. "products/list/grid/w5")
local shown = wait_until(function() return counter() end, 10)
wait(0.5)
local counted = shown.CountKills
assert(counted > 0 and counted <= frags, "the arsenal's counter reads " .. counted .. " after " .. frags .. " kills")
screenshot("screenshots/stattrack_kills_arsenal.png")

local file = assert(io.open(folder .. "/kills", "w"))
file:write(string.format("%d %d\n", counted, frags))
file:close()
