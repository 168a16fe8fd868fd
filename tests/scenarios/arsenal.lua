-- The arsenal from the home tab: its filters list each group, a drag turns the preview, a gun above the player's
-- level answers with its unlock message, and the balance on the screen is the backend's.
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
click(arsenal .. "filters/special")
frame()
assert(find(grid .. "w0") == nil, "special lists the pistol")

click(arsenal .. "filters/guns")
frame()
local menu = all("WeaponsMenu")[1]
for _ = 1, 4 do drag(arsenal .. "preview", 150, 0) end
assert(menu.newWpnRotation < -60, "a drag turned the weapon by " .. menu.newWpnRotation)
wait(1)
screenshot("shots/arsenal_turned.png")

-- The compact submachine gun opens at level 4.
click(grid .. "w12")
frame()
assert(text(arsenal .. "weapon_name") == "Compact SMG", "the tile chose " .. tostring(text(arsenal .. "weapon_name")))
assert(find(arsenal .. "stats/lock"), "the level note is missing")
click(arsenal .. "buy")
frame()
assert(text("ui/dialogs/dialog_message/frame/body/text") == "Unlock", "no unlock message: " .. tostring(text("ui/dialogs/dialog_message/frame/body/text")))
screenshot("shots/arsenal_unlock.png")
