-- The character screens from the home tab: the character list, a character's skins, buying and wearing a skin and
-- a garment, the armour that the garment adds, one that waits for its level, a skin and a character that the silver
-- does not reach, and after a restart of the game the skin is still worn and the balance still what the backend holds.
local steps = require "steps"
local phase = ...
steps.sign_in()
local home = "ui/menu/tabs/home/"
local list = "ui/menu/tabs/char_menu/list/"
local skins = "ui/menu/tabs/customizechar_menu/"

local picture = steps.pictures("screenshots/character_", 0.5)

-- Started again over the same data folder: the skin is still worn, the balances still the backend's.
if phase == "check" then
    wait_until(function() return find(home .. "menu_buttons/character") end, 5)
    assert(text("ui/menu/topbar/balances/silver/amount") == "50", "the silver came back as "
        .. tostring(text("ui/menu/topbar/balances/silver/amount")))
    click(home .. "character_area")
    wait_until(function() return find(skins .. "list/S001") end, 2)
    assert(find(skins .. "list/S001/worn") and find(skins .. "info/in_use"), "the bought skin is not worn")
    assert(text(skins .. "info/name") == "Desert Recruit", "the skin screen chose " .. tostring(text(skins .. "info/name")))
    assert(text(skins .. "balances/silver/amount") == "50", "the skin screen shows other silver")
    click(skins .. "kinds/tabs/second")
    wait_until(function() return find(skins .. "list/D000") end, 2)
    assert(find(skins .. "list/D000/worn"), "the cap is not worn after the restart")
    click("ui/menu/topbar/home_button")
    wait_until(function() return find(home .. "menu_buttons/character") end, 2)
    click(home .. "menu_buttons/character")
    wait_until(function() return find("ui/menu/tabs/char_menu/armour/head/value") end, 2)
    assert(text("ui/menu/tabs/char_menu/armour/head/value") == "10%", "the cap's armour is gone after the restart")
    return
end

wait_until(function() return find(home .. "menu_buttons/character") end, 5)
click(home .. "menu_buttons/character")
frame()
wait_until(function() return find(list .. "C000") end, 2)
for id = 0, 3 do
    local entry = list .. string.format("C%03d", id)
    assert(find(entry), "the list lacks character " .. id)
    assert(text(entry .. "/name") ~= "", "character " .. id .. " has no name")
end
assert(find(list .. "C000/worn"), "the character in use is not marked")
picture("list")

-- The recruit's skins: the worn one is in use, the desert one sells for silver.
click(list .. "C000")
frame()
wait_until(function() return find(skins .. "list/S001") end, 2)
assert(find(skins .. "info/in_use"), "the worn skin is not shown in use")
click(skins .. "list/S001")
frame()
assert(text(skins .. "info/name") == "Desert Recruit", "the chosen skin is " .. tostring(text(skins .. "info/name")))
assert(text(skins .. "info/rarity") == "Uncommon", "the rarity reads " .. tostring(text(skins .. "info/rarity")))
assert(text(skins .. "info/price/label") == "800", "the price reads " .. tostring(text(skins .. "info/price/label")))
picture("skins")

click(skins .. "info/price")
wait_until(function() return find(skins .. "info/apply") end, 5)
assert(not find(skins .. "info/price"), "the bought skin still shows its price")
frame()
assert(text(skins .. "balances/silver/amount") == "200", "the silver after buying reads "
    .. tostring(text(skins .. "balances/silver/amount")))
click(skins .. "info/apply")
wait_until(function() return find(skins .. "info/in_use") end, 5)
assert(find(skins .. "list/S001/worn"), "the worn mark did not move to the new skin")
wait(0.5)
screenshot("screenshots/character_skin_worn.png")

-- Clothes: the cap goes on the preview when chosen, is bought for 150 and worn; the vest waits for level 3.
click(skins .. "kinds/tabs/second")
wait_until(function() return find(skins .. "list/D000") end, 2)
click(skins .. "list/D000")
frame()
assert(text(skins .. "info/name") == "Red Cap", "the chosen garment is " .. tostring(text(skins .. "info/name")))
assert(text(skins .. "info/price/label") == "150", "the cap's price reads " .. tostring(text(skins .. "info/price/label")))
click(skins .. "list/D001")
frame()
assert(not find(skins .. "info/price") and text(skins .. "info/level") == "From level 3",
    "the vest is offered below its level")
click(skins .. "list/D000")
frame()
wait(0.5)
screenshot("screenshots/character_clothes.png")
click(skins .. "info/price")
wait_until(function() return find(skins .. "info/apply") end, 5)
click(skins .. "info/apply")
wait_until(function() return find(skins .. "info/in_use") end, 5)
frame()
assert(find(skins .. "list/D000/worn"), "the worn cap is not marked")
assert(text(skins .. "balances/silver/amount") == "50", "the silver after the cap reads "
    .. tostring(text(skins .. "balances/silver/amount")))
click(skins .. "kinds/tabs/first")
wait_until(function() return find(skins .. "list/S001") end, 2)

local back = "ui/menu/topbar/close_button"
-- Back on the list, the armour of the recruit counts the cap on his head.
local armour = "ui/menu/tabs/char_menu/armour/"
click(back)
wait_until(function() return find(list .. "C002") end, 2)
frame()
for place, shown in pairs({head = "10%", body = "0%", legs = "0%"}) do
    assert(text(armour .. place .. "/value") == shown, "the armour of the " .. place .. " reads "
        .. tostring(text(armour .. place .. "/value")))
end
assert(text(armour .. "head/increment") == "+10%" and not find(armour .. "body/increment"),
    "the armour does not say what the cap adds")
assert(text(armour .. "rarity") == "Uncommon", "the armour panel shows the rarity " .. tostring(text(armour .. "rarity")))
assert(not find(list .. "C000/use") and not find(list .. "C000/buy"), "the recruit in use is offered again")
assert(text(list .. "C001/buy/label") == "3000", "the scout's price reads " .. tostring(text(list .. "C001/buy/label")))
picture("armour")
-- The scout's price is beyond the silver that is left: the shortfall names it, its way leads to the store and nothing
-- is bought.
click(list .. "C001/buy")
wait_until(function() return find("ui/dialogs/dialog_notenoughmoney/frame/body/yes") end, 2)
assert(not find(skins .. "list"), "the price button also opened the skins")
assert(text("ui/dialogs/dialog_notenoughmoney/frame/body/text") == "You need 2950 more silver.", "the shortfall reads " ..
       tostring(text("ui/dialogs/dialog_notenoughmoney/frame/body/text")))
click("ui/dialogs/dialog_notenoughmoney/frame/body/yes")
wait_until(function() return find("ui/menu/tabs/Shop_menu_QD2/Silver") end, 2)
click(back)
wait_until(function() return find(list .. "C002") end, 2)
assert(text("ui/menu/tabs/char_menu/balances/silver/amount") == "50", "the refused character took silver")
wait_until(function() return find(list .. "C001/lock") end, 2)

-- The urban heavy is sold from level 5: the screen says so and offers no price.
click(list .. "C002")
wait_until(function() return find(skins .. "list/S005") end, 2)
click(skins .. "list/S005")
frame()
assert(not find(skins .. "info/gold_price") and text(skins .. "info/level") == "From level 5",
    "the urban heavy is offered below its level")

-- The scout costs more than is left: the screen says how much is missing and sends nothing.
click(back)
wait_until(function() return find(list .. "C001") end, 2)
click(list .. "C001")
wait_until(function() return find(skins .. "list/S002") end, 2)
click(skins .. "list/S002")
frame()
click(skins .. "info/price")
wait_until(function() return find("ui/dialogs/dialog_notenoughmoney") end, 2)
local message = text("ui/dialogs/dialog_notenoughmoney/frame/body/text")
assert(message == "You need 2950 more silver.", "the shortfall reads " .. tostring(message))
screenshot("screenshots/character_short.png")
click("ui/dialogs/dialog_notenoughmoney/frame/body/no")
wait_until(function() return not find("ui/dialogs/dialog_notenoughmoney") end, 2)
assert(text(skins .. "balances/silver/amount") == "50", "the refused purchase took silver")

-- The scout is not owned: the cap goes on him in the preview, but is neither put on him nor shown in use.
click(skins .. "kinds/tabs/second")
wait_until(function() return find(skins .. "list/D000") end, 2)
click(skins .. "list/D000")
frame()
assert(not find(skins .. "info/apply") and not find(skins .. "info/in_use"), "the cap is offered to a character not owned")
click(skins .. "kinds/tabs/first")
wait_until(function() return find(skins .. "list/S002") end, 2)
