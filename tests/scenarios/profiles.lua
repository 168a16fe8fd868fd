-- The profiles: the own profile from the home tab's card, with the statistics of the backend and a new avatar saved
-- when the tab closes.
local steps = require "steps"
local function shown(path) return find(path) ~= nil end
local home = "ui/menu/tabs/home"
local mine = "ui/menu/tabs/MY_INFORMATION_QD"
local name_dialog = "ui/dialogs/dialog_name"
local avatars = "ui/menu/dialog_avatars"

steps.sign_in()
wait_until(function() return shown(home .. "/profile") end, 5)
wait(1)
if shown(name_dialog) then
    type_text("Profiler")
    frame()
    click(name_dialog .. "/frame/body/apply")
    wait_until(function() return not shown(name_dialog) end, 5)
end
local own_name = text(home .. "/profile/name")

-- The own profile, from the card on the home tab.
click(home .. "/profile")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
assert(text(mine .. "/stats/kills") == "Kills: 0", text(mine .. "/stats/kills"))
assert(text(mine .. "/stats/kd") == "Kills per death: 1.00", text(mine .. "/stats/kd"))
assert(text(mine .. "/stats/winshare") == "0%", text(mine .. "/stats/winshare"))
assert(text(mine .. "/card/nickname/text") == own_name, text(mine .. "/card/nickname/text"))
screenshot("screenshots/profiles_own.png")

-- The avatars: the worn one is marked; those of character skins that the player does not own are locked and cannot
-- be chosen.
click(mine .. "/card/change_avatar")
wait_until(function() return shown(avatars) end, 5)
wait(0.5)
local grid = avatars .. "/frame/body/list/grid/"
assert(shown(grid .. "avatar0/current"), "the worn avatar is not marked")
assert(shown(grid .. "avatar3/lock"), "the scout's avatar is not locked")
screenshot("screenshots/profiles_avatars.png")
click(grid .. "avatar3")
frame()
assert(not shown(grid .. "avatar3/current"), "a locked avatar was chosen")
assert(shown(grid .. "avatar0/current"))
click(avatars .. "/frame/body/apply")
wait_until(function() return not shown(avatars) end, 5)
click("ui/menu/topbar/close_button")
wait_until(function() return shown(home) end, 5)
wait(1)
click(home .. "/profile")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
assert(text(mine .. "/card/title") ~= "", "no title")
screenshot("screenshots/profiles_own_avatar.png")
