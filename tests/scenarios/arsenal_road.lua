-- The arsenal's whole road from a fresh account: it sells the submachine gun for the silver that the backend
-- charges, says how much silver the revolver lacks then, the equipment screen puts the gun into the main slot of set
-- 2 through the arsenal, the sets keep their own slots, and the battle starts with it in hand. Pictures:
-- screenshots/arsenal_*.png and screenshots/equip_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
steps.sign_in()
local home = "ui/menu/tabs/home/"
local arsenal = "ui/menu/tabs/ARSENAL_QD/"
local grid = arsenal .. "products/list/grid/"
local equip = "ui/menu/tabs/inventory_menu/"
local main = equip .. "weapons/main/item/name"
local smg = 1

-- Started again over the same data folder: set 2, the only one with the gun in its main slot, is still the chosen
-- one.
if phase == "check" then
    wait_until(function() return find(home .. "menu_buttons/loadout") end, 5)
    assert(text("ui/menu/topbar/balances/silver/amount") == "400", "the silver came back as "
        .. tostring(text("ui/menu/topbar/balances/silver/amount")))
    click(home .. "menu_buttons/loadout")
    frame()
    assert(text(main) == "Submachine Gun", "after the restart the main slot holds " .. tostring(text(main)))
    -- Every slot of every set as the road left it: set 2 differs from the others only in its main slot.
    local left = {
        set2 = {main = "Submachine Gun", secondary = "Pistol", melee = "Combat Knife"},
        set3 = {main = "Assault Rifle", secondary = "Pistol", melee = "Combat Knife"},
        set1 = {main = "Assault Rifle", secondary = "Pistol", melee = "Combat Knife"},
    }
    for _, set in ipairs({"set2", "set3", "set1"}) do
        click(equip .. "sets/" .. set)
        frame()
        for slot, name in pairs(left[set]) do
            local held = text(equip .. "weapons/" .. slot .. "/item/name")
            assert(held == name, "after the restart " .. set .. "'s " .. slot .. " slot holds " .. tostring(held))
        end
        local character = text(equip .. "items/character/item/name")
        assert(character == "Recruit", "after the restart " .. set .. "'s character is " .. tostring(character))
    end
    return
end

local picture = steps.pictures("screenshots/arsenal_")

click(home .. "menu_buttons/arsenal")
frame()
wait_until(function() return find(grid .. "w" .. smg) end, 2)
click(grid .. "w" .. smg)
frame()
assert(text(arsenal .. "weapon_name") == "Submachine Gun", "the tile chose " .. tostring(text(arsenal .. "weapon_name")))
assert(text(arsenal .. "buy/label") == "Buy for 600 silver", "the price reads " .. tostring(text(arsenal .. "buy/label")))
local before = tonumber(text(arsenal .. "balances/silver/amount"))
picture("offer")
click(arsenal .. "buy")
wait_until(function() return find(arsenal .. "owned") end, 5)
frame()
assert(find(arsenal .. "buy") == nil, "the bought gun is still offered")
local after = tonumber(text(arsenal .. "balances/silver/amount"))
assert(after == before - 600, "the balance went from " .. before .. " to " .. after)
picture("bought")

-- The revolver, 800 silver, is 400 beyond what is left.
click(arsenal .. "filters/pistols")
frame()
click(grid .. "w19")
frame()
click(arsenal .. "buy")
frame()
local short = "ui/dialogs/dialog_notenoughmoney/frame/body/"
wait_until(function() return find(short .. "yes") end, 2)
local message = text(short .. "text")
assert(message == "You need 400 more silver.", "the shortfall reads " .. tostring(message))
picture("short")
-- Its way leads to the bank's silver page, and back from there to the arsenal.
click(short .. "yes")
wait_until(function() return find("ui/menu/tabs/Shop_menu_QD2/Silver") end, 2)
assert(not find(short .. "yes"), "the shortfall stays open over the bank")
picture("short_bank")
click("ui/menu/topbar/close_button")
wait_until(function() return find(arsenal .. "buy") end, 2)
assert(tonumber(text(arsenal .. "balances/silver/amount")) == after, "the refused purchase took silver")

-- Into the main slot of set 2 from the equipment screen, past sets 3 and 1 and back, then into a battle with it. The home view's rack shows the guns of the
-- player's level, and not those above it.
click("ui/menu/topbar/close_button")
frame()
wait_until(function() return find("room/weapon_stand/place" .. smg .. "/third") end, 2)
assert(find("room/weapon_stand/place12/third") == nil, "the rack shows a gun of level 4")
screenshot("screenshots/arsenal_rack.png")
click(home .. "menu_buttons/loadout")
frame()
local set1 = text(main)
click(equip .. "sets/set2")
frame()
click(equip .. "weapons/main")
frame()
wait_until(function() return find(grid .. "w" .. smg) end, 2)
assert(find(arsenal .. "filters/pistols") == nil, "the main slot offers pistols")
click(grid .. "w" .. smg)
frame()
click(arsenal .. "use")
frame()
assert(find(arsenal .. "used"), "the arsenal does not mark the gun in the slot")
picture("use")
click("ui/menu/topbar/close_button")
frame()
assert(text(main) == "Submachine Gun", "the main slot holds " .. tostring(text(main)))
click(equip .. "sets/set3")
frame()
assert(text(main) ~= "Submachine Gun", "set 3 took the gun too")
click(equip .. "sets/set1")
frame()
assert(text(main) == set1, "set 1 changed to " .. tostring(text(main)))
click(equip .. "sets/set2")
frame()
assert(text(main) == "Submachine Gun", "set 2 lost the gun")
wait(0.5)
screenshot("screenshots/equip_sets.png")
window_size(1920, 1080)
wait(0.5)
screenshot("screenshots/equip_sets_1080.png")
window_size(1280, 720)
frame()
click("ui/menu/topbar/close_button")
frame()
local pawn = steps.start_battle("teams")
wait_until(function() return pawn.currentWeapon == smg end, 5)
