-- The store's pages from a fresh account. Opened from the home tab's store button on the gold page, the store shows
-- the silver page's badge for its videos until that page shows. The packs page has a large tile for each pack, the
-- weapon's statistics on the one that holds a weapon; a payment cancelled from a tile changes nothing. The home tab's
-- pack opens "dialog_pack", whose buy button pays it through the publisher's simulated payment, which gives its things
-- once, and the pack leaves the packs page; the other, paid from its tile, gives its silver once and leaves too, as it
-- is sold once although its things are consumables. Pictures: screenshots/store_pages_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local tiles = shop .. "Bundles/list/tiles/"
local pack = "ui/dialogs/dialog_pack/frame/"
local payment = "ui/simulated_payment/panel/frame/"
local message = "ui/dialogs/dialog_message/frame/body/"
local gold = "ui/menu/topbar/balances/gold/amount"
local silver = shop .. "balances/silver/amount"

local picture = steps.pictures("screenshots/store_pages_", 0.3)

local function open_shop()
    click(home .. "menu_buttons/shop")
    wait_until(function() return find(shop .. "pages/gold") end, 2)
    wait(0.2)
end

local function pay()
    wait_until(function() return find(payment .. "pay") end, 5)
    assert(text(payment .. "title") == "Simulated payment: nothing is charged", "the payment screen does not say so")
    click(payment .. "pay")
    wait_until(function() return find(message .. "yes") end, 5)
end

-- The video badges on the first opening.
open_shop()
assert(find(shop .. "Gold"), "the store does not open on the gold page")
assert(find(shop .. "pages/silver/badge/dot"), "the silver page does not invite to its videos")
assert(not find(shop .. "pages/gold/badge/dot"), "the gold page's badge is lit while the page shows")
picture("gold")
click(shop .. "pages/silver")
wait(0.3)
assert(not find(shop .. "pages/silver/badge/dot"), "the silver page's badge stays lit once shown")
picture("silver")
click(shop .. "pages/weapon_pack")
picture("weapon_pack")

-- The packs page: the weapon's statistics, and a cancelled payment.
click(shop .. "pages/bundles")
wait_until(function() return find(tiles .. "pack2/buy") end, 2)
assert(find(tiles .. "pack1/stats/damage") and text(tiles .. "pack1/stats/damage/value") ~= "",
       "the weapon pack shows no statistics")
assert(not find(tiles .. "pack2/stats/damage"), "a pack without a weapon shows weapon statistics")
assert(text(tiles .. "pack1/name") == "Assault set", "the tile names " .. tostring(text(tiles .. "pack1/name")))
assert(text(tiles .. "pack2/buy/label"):match("^Buy for 12%.00 CNY ?$"), "the tile's button reads " ..
       tostring(text(tiles .. "pack2/buy/label")))
assert(text(tiles .. "pack2/things/thing0/count") == "10", "the kit's first thing counts " ..
       tostring(text(tiles .. "pack2/things/thing0/count")))
picture("bundles")
click(tiles .. "pack2/buy")
wait_until(function() return find(payment .. "cancel") end, 5)
click(payment .. "cancel")
wait(1)
assert(not find(payment .. "pay") and not find(message .. "text"), "the cancelled payment left something open")
assert(find(tiles .. "pack2/buy"), "a cancelled payment took the pack off the page")
assert(text(silver) == "1000", "the cancelled payment changed the silver to " .. tostring(text(silver)))
click("ui/menu/topbar/close_button")
wait(0.3)

-- The home tab's pack, paid once through its dialog.
assert(text(gold) == "20", "a fresh player holds " .. tostring(text(gold)) .. " gold")
wait_until(function() return find(home .. "packs/pack1") end, 2)
click(home .. "packs/pack1")
wait_until(function() return find(pack .. "body/buy") end, 2)
assert(text(pack .. "body/buy/label"):match("^Buy for 30%.00 CNY ?$"), "the pack's button reads " ..
       tostring(text(pack .. "body/buy/label")))
picture("dialog_pack")
click(pack .. "body/buy")
pay()
wait_until(function() return text(gold) == "70" end, 5)
click(message .. "yes")
wait(1)
assert(text(gold) == "70", "the pack gave its gold more than once: " .. tostring(text(gold)))
assert(not find(home .. "packs/pack1"), "the bought pack is still offered on the home tab")

-- The packs page again: the bought pack has left it; the other is paid from its tile.
open_shop()
click(shop .. "pages/bundles")
wait_until(function() return find(tiles .. "pack2/buy") end, 2)
assert(not find(tiles .. "pack1"), "the bought pack is still on the packs page")
click(tiles .. "pack2/buy")
pay()
wait_until(function() return text(silver) == "3000" end, 5)
click(message .. "yes")
wait(1)
assert(text(silver) == "3000", "the kit gave its silver more than once: " .. tostring(text(silver)))
wait_until(function() return not find(tiles .. "pack2") end, 2)
assert(find(tiles .. "pack4/buy") and not find(shop .. "Bundles/empty"), "the pack of every weapon left with the kit")
