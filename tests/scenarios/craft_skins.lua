-- The crafting screen from the cases page: the first collection's case leads to it. On a fresh account it lists
-- nothing and its button stays dark; given ten standard skins of that collection (phase "craft", which the restart
-- test prepares and the pistol wears), picking ten lights the button, and crafting shows a skin of the next rarity in
-- the weapon view and takes the crafted skin off the pistol.
-- Pictures: screenshots/craft_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
steps.sign_in()
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local page = shop .. "Cases/cases_page/list/grid/"

local case_screen = "ui/menu/tabs/CaseMenuQD/"
local screen = "ui/menu/tabs/Craft_menuQD/"
local grid = screen .. "copies/list/grid/"
local view = "ui/menu/tabs/ViewWeaponMenu/"
local slate = 81

local picture = steps.pictures("screenshots/craft_")

-- The pistol's skins, from the home tab by the arsenal's pistol filter.
local pistol_skins = "ui/menu/tabs/WSKINS_QD/products/list/grid/"
local function open_pistol_skins()
    local arsenal = "ui/menu/tabs/ARSENAL_QD/"
    wait_until(function() return find("ui/menu/tabs/home/menu_buttons/arsenal") end, 5)
    click("ui/menu/tabs/home/menu_buttons/arsenal")
    wait_until(function() return find(arsenal .. "filters/pistols") end, 5)
    click(arsenal .. "filters/pistols")
    wait_until(function() return find(arsenal .. "products/list/grid/w0") end, 5)
    click(arsenal .. "products/list/grid/w0")
    frame()
    click(arsenal .. "skins")
    wait_until(function() return find(pistol_skins) end, 5)
    wait(0.3)
end

-- The ten held copies are worn on the pistol before they are crafted away.
if phase == "craft" then
    open_pistol_skins()
    click(pistol_skins .. "s" .. slate)
    wait_until(function() return find("ui/menu/tabs/WSKINS_QD/use") end, 5)
    click("ui/menu/tabs/WSKINS_QD/use")
    wait_until(function() return find(pistol_skins .. "s" .. slate .. "/applied") end, 5)
    click("ui/menu/topbar/home_button")
    wait_until(function() return find("ui/menu/tabs/home/play") end, 5)
end

steps.open_store("cases")
wait_until(function() return find(page .. "case114") end, 2)
click(page .. "case114")
frame()
click(case_screen .. "side/craft")
frame()
wait_until(function() return find(screen) end, 2)
assert(text(screen .. "side/count") == "0/10", "the count reads " .. tostring(text(screen .. "side/count")))
assert(text(screen .. "side/craft/price/amount") == "100", "the price reads "
    .. tostring(text(screen .. "side/craft/price/amount")))

if phase ~= "craft" then
    assert(find(grid .. "s" .. slate .. "_0") == nil, "a fresh account is offered a copy it does not hold")
    return
end

wait_until(function() return find(grid .. "s" .. slate .. "_9") end, 2)
for copy = 0, 8 do
    click(grid .. "s" .. slate .. "_" .. copy)
    wait(0.2)
end
assert(text(screen .. "side/count") == "9/10", "after nine picks the count reads " .. tostring(text(screen .. "side/count")))
click(screen .. "side/craft")
frame()
assert(find(view) == nil, "nine copies crafted")
click(grid .. "s" .. slate .. "_9")
frame()
assert(text(screen .. "side/count") == "10/10", "the count reads " .. tostring(text(screen .. "side/count")))
wait(0.3)
picture("picked")
click(screen .. "side/craft")
wait_until(function() return find(view) end, 5)
assert(text(view .. "full_name"):find("Submachine Gun \"Moss\"", 1, true), "the craft made " .. tostring(text(view .. "full_name")))
assert(text(view .. "balances/silver/amount") == "900", "the silver reads " .. tostring(text(view .. "balances/silver/amount")))
wait(0.5)
picture("made")

-- The pistol no longer wears the skin whose last copy went into the craft.
click("ui/menu/topbar/home_button")
wait_until(function() return find("ui/menu/tabs/home/play") end, 5)
open_pistol_skins()
picture("pistol_after")
assert(find(pistol_skins .. "s" .. slate .. "/applied") == nil, "the pistol still wears the crafted skin")
