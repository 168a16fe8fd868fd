-- One player on a velk-server that serves two regions. The region choice of the play menu lists both with their
-- pings and has the better one switched on, for that is where the client went; Connect on the other takes him
-- there, where a teams battle is played to its end.
-- In the flow "again" the same player comes back and is taken straight to the region he chose.
-- Arguments: the flow ("choose" or "again"), a folder for the marks and one for the screenshots.
local steps = require "steps"
local flow, folder, shots = ...
local marks = steps.marks(folder)
local menu = "ui/menu/tabs/PLAY_MENU_QD"
local dialog = "ui/dialogs/dialog_choose_server"
local rows = dialog .. "/frame/body/regions/"
local names = {[0] = "eu", [1] = "us"}

local function manager() return all("OnlineManager")[1] end
local function ping(name) return tonumber((text(rows .. name .. "/ping") or ""):match("^(%d+) ms$")) end
local function switched_on(name)
    for _, toggle in ipairs(all("Toggle")) do
        if toggle.object.path == rows .. name then return toggle.value end
    end
end

steps.sign_in()
steps.open_play_online()
if flow == "again" then
    marks.set("again", names[manager().CurrentRegion] or "none")
    return
end
wait_until(function() return find(menu .. "/region") end, 10)
click(menu .. "/region")
wait_until(function() return find(dialog) end, 5)
wait_until(function() return ping("eu") and ping("us") end, 20)
screenshot(shots .. "/region_choice.png")

local here = names[manager().CurrentRegion]
local other = here == "eu" and "us" or "eu"
assert(here, "the client is in no listed region: " .. tostring(manager().CurrentRegion))
assert(ping(here) <= ping(other), "the client went to " .. here .. " at " .. ping(here) .. " ms, not to " .. other)
assert(switched_on(here) and not switched_on(other), "the choice does not show the region the client is in")
assert(text(menu .. "/region/label"):find(text(rows .. here .. "/label"), 1, true), "the menu names another region")
marks.set("first", here)

click(rows .. other)
click(dialog .. "/frame/body/connect")
wait_until(function() return not find(dialog) end, 5)
wait_until(function() return names[manager().CurrentRegion] == other end, 10)
wait_until(function() return text(menu .. "/status") == "Connected to the game server" end, 30)
wait_until(function() return not find("ui/dialogs/popup_online") end, 30)
marks.set("second", other)

click(menu .. "/modes/teams/start")
wait_until(function() return scene() == "HUDMob" end, 60)
wait_until(function() local battle = steps.battle(); return battle and not battle.isLoadingWorldChanges end, 60)
wait_until(steps.own_pawn, 60)
steps.finish_battle()
assert(names[manager().CurrentRegion] == other, "the battle was not played in " .. other)
marks.set("done")
