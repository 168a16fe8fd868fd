-- The equipment screen's item slots from the home tab: its ways lead to the arsenal and to the skins and back, the
-- explosive slot opens the items screen on the grenades alone, two frag grenades are bought for the silver that the
-- backend charges, one goes into the slot, the healing slot offers only healing, and a battle starts with the
-- grenades in the item row, one of which is thrown. Started again over the same data folder with "check", the slot
-- still holds the one left.
-- Pictures: screenshots/equip_items*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
steps.sign_in()
local home = "ui/menu/tabs/home/"
local equip = "ui/menu/tabs/inventory_menu/"
local items = "ui/menu/tabs/items3d_menu/"
local grid = items .. "products/list/grid/"
local dialog = "ui/dialogs/dialog_buy_item/frame/body/"
local explosive = equip .. "items/explosive/item/name"

if phase == "check" then
    wait_until(function() return find(home .. "menu_buttons/loadout") end, 5)
    click(home .. "menu_buttons/loadout")
    frame()
    assert(text(explosive) == "Frag Grenade", "after the restart the explosive slot holds " .. tostring(text(explosive)))
    click(equip .. "items/explosive")
    wait_until(function() return text(items .. "details/amount") == "You have 1" end, 2)
    assert(find(items .. "used"), "after the restart the grenade is not marked as the slot's")
    click("ui/menu/topbar/close_button")
    frame()
    click(equip .. "sets/set2")
    frame()
    assert(text(explosive) ~= "Frag Grenade", "set 2 holds the grenade after the restart")
    return
end

local picture = steps.pictures("screenshots/equip_", 0.5)

wait_until(function() return find(home .. "menu_buttons/loadout") end, 5)
click(home .. "menu_buttons/loadout")
frame()
-- Every slot lies inside the window, under the header's buttons.
local header = rect("ui/menu/topbar/home_button")
for _, slot in ipairs({"weapons/main", "weapons/melee", "items/explosive", "items/character"}) do
    local place = rect(equip .. slot)
    assert(place.y >= header.y + header.height and place.y + place.height <= 720, slot .. " leaves the window")
end
-- The melee slot's kind is a knife, drawn from the weapons' silhouettes, where the icon face has only scissors.
assert(find(equip .. "weapons/melee/kind_picture") and not find(equip .. "weapons/melee/kind"),
       "the melee slot shows no knife")
picture("slots")

-- Below the weapons, the ways to the arsenal and to the character's skins; closing either comes back here.
for way, tab in pairs({arsenal = "ARSENAL_QD", skins = "customizechar_menu"}) do
    click(equip .. "ways/" .. way)
    frame()
    assert(find("ui/menu/tabs/" .. tab) and not find(equip .. "ways"), way .. " did not open " .. tab)
    click("ui/menu/topbar/close_button")
    frame()
    assert(find(equip .. "ways/" .. way), "closing " .. tab .. " did not come back to the loadout")
end

click(equip .. "items/explosive")
wait_until(function() return find(grid .. "i6") end, 2)
assert(find(items .. "filters/page1") and not find(items .. "filters/page0") and not find(items .. "filters/page2"),
    "the explosive slot shows other pages than the grenades")
assert(find(grid .. "i0") == nil, "the explosive slot offers a first aid kit")
click(grid .. "i6")
frame()
assert(text(items .. "item_name") == "Frag Grenade", "the screen chose " .. tostring(text(items .. "item_name")))
assert(find(items .. "use") == nil, "a grenade that the player lacks can be put in the slot")
local before = tonumber(text(items .. "balances/silver/amount"))
click(items .. "buy")
wait_until(function() return find(dialog .. "buy") end, 2)
click(dialog .. "inc")
frame()
assert(text(dialog .. "count/text") == "2", "the dialog counts " .. tostring(text(dialog .. "count/text")))
assert(text(dialog .. "buy/price/amount") == "300" and find(dialog .. "buy/price/silver") and not find(dialog .. "buy/price/gold"),
       "two grenades cost " .. tostring(text(dialog .. "buy/price/amount")))
picture("buy_item")
click(dialog .. "buy")
wait_until(function() return text(items .. "details/amount") == "You have 2" end, 5)
wait_until(function() return tonumber(text(items .. "balances/silver/amount")) == before - 300 end, 3)
-- The purchase is confirmed in a message.
wait_until(function() return find("ui/dialogs/dialog_message/frame/body/yes") end, 2)
click("ui/dialogs/dialog_message/frame/body/yes")
frame()
click(items .. "use")
frame()
assert(find(items .. "used") and find(items .. "use") == nil, "the grenade is not marked as the slot's")
picture("items")
click("ui/menu/topbar/close_button")
frame()
assert(text(explosive) == "Frag Grenade", "the explosive slot holds " .. tostring(text(explosive)))

-- The healing slot: only the healing page, on which the grenade is not offered.
click(equip .. "items/healing")
wait_until(function() return find(items .. "filters/page0") end, 2)
assert(not find(items .. "filters/page1") and find(grid .. "i6") == nil, "the healing slot offers grenades")
click("ui/menu/topbar/close_button")
frame()
click("ui/menu/topbar/close_button")
frame()

local pawn = steps.start_battle("teams")
-- The shop of the battle opens with the set's grenade in its first item slot; closed, the item row holds it.
local shop = "battle_ui/battle_menus/battle_shop/frame/"
if not find(shop .. "done") then steps.tap("b") end
wait_until(function() return find(shop .. "done") end, 2)
assert(text(shop .. "slots/assault/name") == "Frag Grenade", "the battle's set holds " .. tostring(text(shop .. "slots/assault/name")))
click(shop .. "done")
local row = "battle_ui/hud/alive/items/"
wait_until(function() return find(row .. "slot1/picture") end, 5)
assert(text(row .. "slot1/count") == "2", "the item row counts " .. tostring(text(row .. "slot1/count")))
screenshot("screenshots/equip_items_battle.png")

-- The grenade is in the pawn's hands: G throws it, up and away, and the row counts one left, which the backend keeps.
local at = pawn.position
steps.look_at({x = at.x, y = at.y + 30, z = at.z + 60}, 2)
key("g", true)
key("g", false)
wait_until(function() return #all("NetGrenadeScript") > 0 end, 2)
wait_until(function() return text(row .. "slot1/count") == "1" end, 2)
wait(1)
