-- The player market from the home tab: a fresh account buys the Arctic rifle skin, finds it among its own skins,
-- puts it on the market and is told so, sees the order on sale and its own offer, which it is told it cannot buy,
-- withdraws it and has the skin back.
-- Pictures: screenshots/market_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local skins = "ui/menu/tabs/WSKINS_QD/"
local market = "ui/menu/tabs/MARKET_QD/"
local view = "ui/menu/tabs/MARKET_VIEV_QD/"
local popup = market .. "InventoryPopup/"
local sell = "ui/dialogs/dialog_sell_item/frame/body/"
local rifle, arctic = 5, 58

local function picture(name)
    frame()
    screenshot("screenshots/market_" .. name .. ".png")
    window_size(1920, 1080)
    frame()
    screenshot("screenshots/market_" .. name .. "_1080.png")
    window_size(1280, 720)
    frame()
end
local function shown(path) return find(path) ~= nil end

-- A skin to sell, bought with the start's gold.
steps.open_weapon_skin(rifle, arctic)
click(skins .. "buy")
wait_until(function() return find(skins .. "use") end, 5)
click("ui/menu/topbar/home_button")
frame()

-- The market opens on the player's own skins, rarest first.
click(home .. "menu_buttons/market")
wait_until(function() return shown(market .. "Inventory/list/grid/s" .. arctic) end, 5)
local tile = market .. "Inventory/list/grid/s" .. arctic
assert(text(tile .. "/name") == "Assault Rifle: Arctic", "the tile reads " .. tostring(text(tile .. "/name")))
assert(text(tile .. "/count") == "", "one copy shows a count")
assert(not shown(market .. "Inventory/empty"), "the inventory says it is empty")
picture("inventory")

-- Its popup, at the pointer, offers a look, the market and a sale; a second press on the tile closes it.
click(tile)
frame()
assert(shown(popup .. "grid/sell") and shown(popup .. "grid/market") and shown(popup .. "grid/view"), "the popup lacks its actions")
assert(not shown(popup .. "grid/revert"), "an owned skin offers a withdrawal")
picture("popup")
click(tile .. "/rarity")
frame()
assert(not shown(market .. "InventoryPopup"), "a second press left the popup open")

-- The cases page lists the cases as the store does; a press opens the case's screen, and closing it comes back here.
local cases = market .. "Cases/cases_page/list/grid/"
local vanguard = 114
click(market .. "pages/cases")
wait_until(function() return shown(cases .. "case" .. vanguard) end, 2)
assert(not shown(market .. "Inventory"), "the inventory stays under the cases")
assert(text(cases .. "case" .. vanguard .. "/name") == "Vanguard Case", "the case tile reads "
    .. tostring(text(cases .. "case" .. vanguard .. "/name")))
wait(0.5)
picture("cases")
click(cases .. "case" .. vanguard)
wait_until(function() return shown("ui/menu/tabs/CaseMenuQD/contents/list/grid/s85") end, 2)
click("ui/menu/topbar/close_button")
wait_until(function() return shown(cases .. "case" .. vanguard) end, 5)
click(market .. "pages/inventory")
wait_until(function() return shown(tile) end, 5)

-- An uncommon skin may be crafted: the popup's craft action opens the crafting screen, and the market is back after.
click(tile)
frame()
assert(shown(popup .. "grid/craft"), "the popup offers no crafting")
click(popup .. "grid/craft")
wait_until(function() return shown("ui/menu/tabs/Craft_menuQD") end, 2)
click("ui/menu/topbar/close_button")
wait_until(function() return shown(tile) end, 5)

-- The sale: a price of 4 gold, of which the seller receives 4 / 1.1 in whole gold, written whole.
click(tile)
frame()
click(popup .. "grid/sell")
frame()
assert(shown("ui/dialogs/dialog_sell_item"), "the sale dialog did not open")
assert(text(sell .. "tile/name") == "Assault Rifle: Arctic", "the dialog shows " .. tostring(text(sell .. "tile/name")))
click(sell .. "input")
-- The backend takes no price above its highest (100000 gold), so neither does the field.
type_text("250000")
frame()
assert(text(sell .. "input/text"):match("^%d+") == "100000", "the price field holds " .. tostring(text(sell .. "input/text")))
assert(text(sell .. "final/amount") == "90909", "the seller would receive " .. tostring(text(sell .. "final/amount")))
picture("sell_highest")
for _ = 1, 6 do
    key("backspace", true)
    key("backspace", false)
    frame()
end
type_text("4")
frame()
assert(text(sell .. "final/amount") == "3", "the seller would receive " .. tostring(text(sell .. "final/amount")))
picture("sell")
click(sell .. "sell")
wait_until(function() return not shown("ui/dialogs/dialog_sell_item") end, 2)
-- The backend took the offer, and the player is told so.
local said = steps.answer_message()
assert(said == "Your skin is on the market for 4 gold.", "the listing says " .. tostring(said))
wait_until(function() return not shown(market .. "Inventory/list/grid/s" .. arctic) end, 5)
assert(shown(market .. "Inventory/empty"), "the last copy is still listed")

-- The order is on sale in the history, and the skin is on the market with its price.
click(market .. "pages/history")
wait_until(function() return shown(market .. "History/list/grid/o0") end, 5)
assert(text(market .. "History/list/grid/o0/price") == "4", "the order's price reads " .. tostring(text(market .. "History/list/grid/o0/price")))
picture("history")
click(market .. "pages/market")
wait_until(function() return shown(market .. "Market/list/grid/s" .. arctic) end, 5)
assert(text(market .. "Market/list/grid/s" .. arctic .. "/price") == "4", "the market's price reads "
    .. tostring(text(market .. "Market/list/grid/s" .. arctic .. "/price")))
picture("offers")

-- The filter screen narrows the list: a rarity the skin lacks hides it, and its chip's cross brings it back; the
-- skin's weapon keeps it. What is applied stays when the screen is opened again.
local filters = "ui/menu/tabs/FILTER_QD/"
local offered = market .. "Market/list/grid/s" .. arctic
click(market .. "Market/filter")
wait_until(function() return shown(filters .. "rarities/list/grid/r3") end, 2)
assert(text(filters .. "rarities/list/grid/r3/name") == "Epic", "the rarity reads " .. tostring(text(filters .. "rarities/list/grid/r3/name")))
assert(text(filters .. "collections/list/grid/c1/name") == "Vanguard", "the collection reads " .. tostring(text(filters .. "collections/list/grid/c1/name")))
assert(shown(filters .. "weapons/list/grid/w" .. rifle), "the rifle is not offered")
assert(not shown(filters .. "rarities/list/grid/r3/delete"), "a choice offers a delete")
click(filters .. "rarities/list/grid/r3")
frame()
picture("filters")
click(filters .. "apply")
wait_until(function() return shown(market .. "Market/filters/grid/chip0") end, 2)
assert(text(market .. "Market/filters/grid/chip0/name") == "Epic", "the chip reads " .. tostring(text(market .. "Market/filters/grid/chip0/name")))
wait_until(function() return not shown(offered) end, 5)
assert(text(market .. "Market/empty") == "No skin on offer passes the filters.", "the filtered list says "
    .. tostring(text(market .. "Market/empty")))
picture("filtered")
click(market .. "Market/filters/grid/chip0/delete")
frame()
assert(not shown(market .. "Market/filters/grid/chip0"), "the deleted chip stays")
assert(shown(offered), "the skin did not come back")
click(market .. "Market/filter")
wait_until(function() return shown(filters .. "weapons/list/grid/w" .. rifle) end, 2)
click(filters .. "weapons/list/grid/w" .. rifle)
click(filters .. "weapons/list/grid/w0")
click(filters .. "apply")
wait_until(function() return shown(market .. "Market/filters/grid/chip1") end, 2)
wait_until(function() return shown(offered) end, 5)
-- Reset on the screen unpicks all, and the list is whole again.
click(market .. "Market/filter")
wait_until(function() return shown(filters .. "reset") end, 2)
click(filters .. "reset")
click(filters .. "apply")
wait_until(function() return not shown(market .. "Market/filters/grid/chip0") end, 2)
assert(shown(offered), "the skin is missing after the reset")
click(market .. "Market/list/grid/s" .. arctic)
wait_until(function() return shown(view .. "offers/list/grid/offer0") end, 5)
assert(text(view .. "offers/list/grid/offer0/price") == "4", "the offer's price reads " .. tostring(text(view .. "offers/list/grid/offer0/price")))
picture("view")
-- One's own offer is not bought: the player is told where it is withdrawn, and the row stays.
click(view .. "offers/list/grid/offer0/buy")
said = steps.answer_message()
assert(said == "This is your own offer. Withdraw it from My orders.", "buying the own offer says " .. tostring(said))
assert(shown(view .. "offers/list/grid/offer0/buy"), "the own offer was bought")
click("ui/menu/topbar/close_button")
frame()

-- Withdrawn from the history, the order leaves it at once and the skin is back among the player's own.
click(market .. "pages/history")
wait_until(function() return shown(market .. "History/list/grid/o0") end, 5)
click(market .. "History/list/grid/o0")
frame()
assert(shown(popup .. "grid/revert") and not shown(popup .. "grid/sell"), "an order on sale offers no withdrawal")
click(popup .. "grid/revert")
frame()
assert(not shown(market .. "History/list/grid/o0"), "the withdrawn order still shows")
click(market .. "pages/inventory")
wait_until(function() return shown(market .. "Inventory/list/grid/s" .. arctic) end, 5)

-- The equipment screen's way to the market opens it too.
click("ui/menu/topbar/home_button")
frame()
click(home .. "menu_buttons/loadout")
wait_until(function() return shown("ui/menu/tabs/inventory_menu/ways/market") end, 5)
click("ui/menu/tabs/inventory_menu/ways/market")
wait_until(function() return shown(market .. "Inventory/list/grid/s" .. arctic) end, 5)
