-- The arsenal from the home tab: its filters list each group that has weapons to list, a drag turns the preview, a gun above the player's
-- level offers only its unlock and is opened early for silver, then bought with the rest; what is left falls
-- short of the next unlock; the gun's sight is bought on the skin screen and its numbers change, and the balances on
-- the screen are the backend's. Pictures: shots/arsenal_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
wait_until(function() return find(home .. "menu_buttons/arsenal") end, 5)
click(home .. "menu_buttons/arsenal")
frame()
local arsenal = "ui/menu/tabs/ARSENAL_QD/"
assert(find(arsenal .. "filters/guns"), "the arsenal does not open")
local grid = arsenal .. "products/list/grid/"
wait_until(function() return find(grid .. "w5") end, 2)
assert(text(arsenal .. "weapon_name") ~= "", "no weapon is chosen")
wait(0.5)
screenshot("shots/arsenal_guns.png")

local listed = {pistols = "w0", melee = "w16", grenades = "i6"}
for filter, entry in pairs(listed) do
    click(arsenal .. "filters/" .. filter)
    frame()
    assert(find(grid .. entry), filter .. " does not list " .. entry)
    assert(find(grid .. "w5") == nil, filter .. " lists the rifle")
end
-- Only battles hand out the special weapons, so a fresh account is offered no filter of them: it would be an empty page.
assert(not find(arsenal .. "filters/special"), "the arsenal offers the special weapons' empty page")
assert(find(arsenal .. "filters/grenades"), "the grenades' filter went with it")

click(arsenal .. "filters/guns")
frame()
local menu = all("WeaponsMenu")[1]
for _ = 1, 4 do drag(arsenal .. "preview", 150, 0) end
assert(menu.newWpnRotation < -60, "a drag turned the weapon by " .. menu.newWpnRotation)
wait(1)
screenshot("shots/arsenal_turned.png")

-- The pump shotgun's pellets spread wider than the accuracy scale reaches: its accuracy reads 0, never below.
click(grid .. "w4")
frame()
assert(text(arsenal .. "weapon_name") == "Pump Shotgun", "the tile chose " .. tostring(text(arsenal .. "weapon_name")))
assert(text(arsenal .. "stats/rows/stat1/value") == "0", "the shotgun's accuracy reads " ..
       tostring(text(arsenal .. "stats/rows/stat1/value")))
wait(0.5)
screenshot("shots/arsenal_shotgun.png")
window_size(1920, 1080)
wait(0.3)
screenshot("shots/arsenal_shotgun_1080.png")
window_size(1280, 720)
frame()

-- A gun of level 1 that the player does not hold says what it costs, as the held one says that it is held.
click(grid .. "w5")
frame()
assert(find(arsenal .. "owned"), "the held rifle does not say so")
click(grid .. "w18")
frame()
assert(text(arsenal .. "weapon_name") == "Carbine", "the tile chose " .. tostring(text(arsenal .. "weapon_name")))
assert(text(arsenal .. "buy/label") == "Buy for 800 silver", "the carbine offers " .. tostring(text(arsenal .. "buy/label")))

-- The compact submachine gun opens at level 4.
click(grid .. "w12")
frame()
assert(text(arsenal .. "weapon_name") == "Compact SMG", "the tile chose " .. tostring(text(arsenal .. "weapon_name")))
assert(find(arsenal .. "stats/lock"), "the level note is missing")
-- Until it is opened its one offer is the unlock: no purchase stands beside the level note.
assert(find(arsenal .. "unlock") and not find(arsenal .. "buy"), "a locked gun offers a purchase beside its unlock")
local picture = steps.pictures("shots/arsenal_")
picture("unlock")
local short = "ui/dialogs/dialog_notenoughmoney/frame/body/"

-- Opening it early costs its level, 4, times 25 silver.
local silver = arsenal .. "balances/silver/amount"
assert(text(silver) == "1000", "a fresh account holds " .. tostring(text(silver)))
assert(text(arsenal .. "unlock/label") == "Unlock for 100", "the unlock reads " .. tostring(text(arsenal .. "unlock/label")))
click(arsenal .. "unlock")
local dialog = "ui/dialogs/dialog_unlock/frame/body/"
wait_until(function() return find(dialog .. "unlock") end, 2)
assert(text(dialog .. "level") == "You need level 4", "the dialog reads " .. tostring(text(dialog .. "level")))
assert(text(dialog .. "unlock/price/amount") == "100", "the dialog's price reads " .. tostring(text(dialog .. "unlock/price/amount")))
picture("unlock_dialog")
click(dialog .. "unlock")
wait_until(function() return text(silver) == "900" end, 5)
wait_until(function() return not find(arsenal .. "unlock") end, 2)
assert(not find(arsenal .. "stats/lock"), "the level note stays on a gun opened early")
assert(not find(grid .. "w12/lock"), "the tile stays locked")
assert(text(arsenal .. "buy/label") == "Buy for 900 silver", "the price reads " .. tostring(text(arsenal .. "buy/label")))
click(arsenal .. "buy")
wait_until(function() return find(arsenal .. "owned") end, 5)
wait_until(function() return text(silver) ~= "900" end, 2)
assert(text(silver) == "0", "after the gun the silver reads " .. tostring(text(silver)))
picture("unlocked")

-- The burst rifle, of level 5, would cost 125 to open: all of it is missing.
click(grid .. "w2")
frame()
assert(text(arsenal .. "weapon_name") == "Burst Rifle", "the tile chose " .. tostring(text(arsenal .. "weapon_name")))
click(arsenal .. "unlock")
wait_until(function() return find(dialog .. "unlock") end, 2)
click(dialog .. "unlock")
wait_until(function() return find(short .. "text") end, 2)
assert(text(short .. "text") == "You need 125 more silver.", "the shortfall reads " .. tostring(text(short .. "text")))
assert(not find(dialog .. "unlock"), "the unlock dialog stays open")
click(short .. "no")
frame()
assert(text(silver) == "0", "the refused unlock took silver")

-- The gun's holographic sight, bought for 15 of the 20 gold and put on: 10% off a spread of 2.8 reads 48, not 20.
click(grid .. "w12")
frame()
assert(text(arsenal .. "stats/rows/stat1/value") == "20", "the accuracy reads " .. tostring(text(arsenal .. "stats/rows/stat1/value")))
assert(text(arsenal .. "stats/rows/stat2/value") == "14.3", "the fire rate reads " .. tostring(text(arsenal .. "stats/rows/stat2/value")))
click(arsenal .. "skins")
local skins = "ui/menu/tabs/WSKINS_QD/"
wait_until(function() return find(skins .. "slots/sight") end, 2)
click(skins .. "slots/sight")
wait_until(function() return find(skins .. "products/list/grid/s40") end, 2)
click(skins .. "products/list/grid/s40")
frame()
click(skins .. "buy")
wait_until(function() return find(skins .. "use") end, 5)
assert(text(skins .. "balances/gold/amount") == "5", "the sight left " .. tostring(text(skins .. "balances/gold/amount")) .. " gold")
click(skins .. "use")
wait_until(function() return find(skins .. "applied") end, 5)
click("ui/menu/topbar/close_button")
frame()
assert(text(arsenal .. "stats/rows/stat1/value") == "48", "with the sight the accuracy reads " .. tostring(text(arsenal .. "stats/rows/stat1/value")))
assert(text(arsenal .. "stats/rows/stat2/value") == "14.3", "the sight changed the fire rate")
picture("sight")
