-- The skin screen from the home tab: the arsenal's rifle, its skins, one bought with the gold of a fresh account and
-- used; the home stand and the battle's rifle wear it, and after a restart of the game it is still used and the gold
-- still what the backend holds. Pictures: screenshots/wskins_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
steps.sign_in()
local home = "ui/menu/tabs/home/"
local arsenal = "ui/menu/tabs/ARSENAL_QD/"
local screen = "ui/menu/tabs/WSKINS_QD/"
local grid = screen .. "products/list/grid/"
local rifle, arctic = 5, 58

local picture = steps.pictures("screenshots/wskins_")

local function open_skins()
    click(home .. "menu_buttons/arsenal")
    frame()
    wait_until(function() return find(arsenal .. "products/list/grid/w" .. rifle) end, 2)
    click(arsenal .. "products/list/grid/w" .. rifle)
    frame()
    click(arsenal .. "skins")
    frame()
    wait_until(function() return find(grid .. "s" .. arctic) end, 2)
end

if phase == "check" then
    wait_until(function() return find(home .. "menu_buttons/arsenal") end, 5)
    assert(text("ui/menu/topbar/balances/gold/amount") == "5", "the gold came back as "
        .. tostring(text("ui/menu/topbar/balances/gold/amount")))
    open_skins()
    assert(find(grid .. "s" .. arctic .. "/applied"), "the used skin is not marked after the restart")
    assert(find(screen .. "applied"), "the screen does not show the skin in use")
    return
end

open_skins()
assert(text(screen .. "weapon_name") == "Assault Rifle", "the screen opened on " .. tostring(text(screen .. "weapon_name")))
assert(find(screen .. "slots/skin") and not find(screen .. "slots/counter"), "the slots shown are not the rifle's")
click(grid .. "s" .. arctic)
frame()
assert(text(screen .. "weapon_name") == "Arctic", "the entry chose " .. tostring(text(screen .. "weapon_name")))
assert(text(screen .. "rarity") == "Uncommon", "the rarity reads " .. tostring(text(screen .. "rarity")))
assert(text(screen .. "buy/label") == "Buy for 15 gold", "the price reads " .. tostring(text(screen .. "buy/label")))
assert(not find(screen .. "use"), "a skin not owned offers Use")
picture("offer")

-- The pass's seventh card pays the skin: a press opens the pass, which closes back to the skin. The way to the
-- market stays hidden here.
click(screen .. "find_in_pass")
wait_until(function() return find("ui/menu/tabs/Battlepass_menu/row/list/content/grid/card7") end, 5)
click("ui/menu/topbar/close_button")
wait_until(function() return find(screen .. "find_in_pass") end, 2)
assert(not find(screen .. "market"), "the skin screen shows a way to the market")
assert(text(screen .. "weapon_name") == "Arctic", "back from the pass the screen shows "
    .. tostring(text(screen .. "weapon_name")))

-- The legendary skin waits for level 5, and a skin of 40 gold is beyond the 20 of a fresh account: each says so, and
-- nothing is taken.
click(grid .. "s60")
wait(0.5)
picture("cycling")
click(screen .. "buy")
frame()
local message = text("ui/dialogs/dialog_message/frame/body/text")
assert(message == "You need level 5", "the level note reads " .. tostring(message))
click("ui/dialogs/dialog_message/frame/body/yes")
frame()
click(grid .. "s59")
frame()
click(screen .. "buy")
frame()
message = text("ui/dialogs/dialog_notenoughmoney/frame/body/text")
assert(message == "You need 20 more gold.", "the shortfall reads " .. tostring(message))
click("ui/dialogs/dialog_notenoughmoney/frame/body/no")
frame()

click(grid .. "s" .. arctic)
frame()
click(screen .. "buy")
wait_until(function() return find(screen .. "use") end, 5)
frame()
assert(text(screen .. "balances/gold/amount") == "5", "the gold left reads " .. tostring(text(screen .. "balances/gold/amount")))
click(screen .. "use")
wait_until(function() return find(screen .. "applied") end, 5)
frame()
assert(find(grid .. "s" .. arctic .. "/applied"), "the used entry is not marked")
picture("used")

-- The knife's plasma edge, previewed: the room's knife wears the skin and its extra model.
click("ui/menu/topbar/close_button")
frame()
click(arsenal .. "filters/melee")
frame()
click(arsenal .. "products/list/grid/w16")
frame()
click(arsenal .. "skins")
wait_until(function() return find(grid .. "s66") end, 2)
click(grid .. "s66")
frame()
local function room_shows(part)
    for _, shown in ipairs(all("MeshRenderer")) do
        if shown.object.path:find("weapons_room/", 1, true) and shown.object.path:find(part, 1, true) then return true end
    end
end
wait_until(function() return room_shows("/plasma_edge/") end, 2)
picture("plasma_edge")
-- Ember wears its own embers instead, and going back shows the plasma edge again, each without the other's.
click(grid .. "s3")
wait_until(function() return room_shows("/ember_glow/") end, 2)
assert(not room_shows("/plasma_edge/"), "Ember shows the plasma edge")
picture("ember_glow")
click(grid .. "s66")
wait_until(function() return room_shows("/plasma_edge/") end, 2)
assert(not room_shows("/ember_glow/"), "Plasma Edge shows the embers")

-- The home stand wears the rifle's, and so does the rifle in the battle's hands.
click("ui/menu/topbar/close_button")
frame()
click("ui/menu/topbar/close_button")
frame()
wait_until(function()
    for _, display in ipairs(all("SkinnedDisplay")) do
        if display.object.path:find("weapon_stand/place" .. rifle .. "/", 1, true) then return display.dressedSkin == arctic end
    end
end, 3)
screenshot("screenshots/wskins_stand.png")
local pawn = steps.start_battle("teams")
wait_until(function() return pawn.currentWeapon == rifle end, 5)
wait_until(function() return pawn.weaponSkin == arctic end, 3)
wait(0.5)
screenshot("screenshots/wskins_in_hand.png")
