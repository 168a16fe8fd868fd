-- The store's pages from a fresh account. The home tab's pack opens "dialog_pack", whose buy button pays it through
-- the publisher's simulated payment, which gives its things once; the store's packs page then leaves the bought pack
-- out, and a payment cancelled from its large tile changes nothing. On opening the store on the gold page, the silver
-- page's badge invites to its videos until that page is shown. Pictures: screenshots/store_pages_*.png at 1280x720
-- and 1920x1080.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local pack = "ui/dialogs/dialog_pack/frame/"
local payment = "ui/simulated_payment/panel/frame/"
local message = "ui/dialogs/dialog_message/frame/body/"
local gold = "ui/menu/topbar/balances/gold/amount"

local function picture(name)
    wait(0.3)
    screenshot("screenshots/store_pages_" .. name .. ".png")
    window_size(1920, 1080)
    wait(0.3)
    screenshot("screenshots/store_pages_" .. name .. "_1080.png")
    window_size(1280, 720)
    frame()
end

-- The pack from the home tab, paid once.
assert(text(gold) == "20", "a fresh player holds " .. tostring(text(gold)) .. " gold")
wait_until(function() return find(home .. "packs/pack1") end, 2)
click(home .. "packs/pack1")
wait_until(function() return find(pack .. "body/buy") end, 2)
assert(text(pack .. "body/buy/label"):match("^Buy for 30%.00 元 ?$"), "the pack's button reads " ..
       tostring(text(pack .. "body/buy/label")))
picture("dialog_pack")
click(pack .. "body/buy")
wait_until(function() return find(payment .. "pay") end, 5)
assert(text(payment .. "title") == "Simulated payment: nothing is charged", "the payment screen does not say so")
click(payment .. "pay")
wait_until(function() return find(message .. "yes") end, 5)
wait_until(function() return text(gold) == "70" end, 5)
click(message .. "yes")
wait(1)
assert(text(gold) == "70", "the pack gave its gold more than once: " .. tostring(text(gold)))
assert(not find(home .. "packs/pack1"), "the bought pack is still offered on the home tab")

-- The store opens on the gold page; the silver page's badge shows until the page is.
click(home .. "menu_buttons/shop")
wait_until(function() return find(shop .. "Gold") end, 2)
wait(0.2)
assert(find(shop .. "pages/silver/badge/dot"), "the silver page does not invite to its videos")
assert(not find(shop .. "pages/gold/badge/dot"), "the gold page's badge is lit while the page shows")
click(shop .. "pages/silver")
wait(0.3)
assert(not find(shop .. "pages/silver/badge/dot"), "the silver page's badge stays lit once shown")

-- The packs page: the bought pack is gone, the other is offered and a cancelled payment changes nothing.
click(shop .. "pages/bundles")
wait_until(function() return find(shop .. "Bundles/list/tiles/pack2/buy") end, 2)
assert(not find(shop .. "Bundles/list/tiles/pack1"), "the bought pack is still on the packs page")
local tile = shop .. "Bundles/list/tiles/pack2/"
assert(text(tile .. "buy/label"):match("^Buy for 12%.00 元 ?$"), "the tile's button reads " .. tostring(text(tile .. "buy/label")))
assert(text(tile .. "things/thing0/count") == "10", "the kit's first thing counts " ..
       tostring(text(tile .. "things/thing0/count")))
assert(not find(tile .. "stats/damage"), "a pack without a weapon shows weapon statistics")
picture("bundles")
click(tile .. "buy")
wait_until(function() return find(payment .. "cancel") end, 5)
click(payment .. "cancel")
wait(1)
assert(not find(payment .. "pay") and not find(message .. "text"), "the cancelled payment left something open")
assert(find(tile .. "buy"), "a cancelled payment took the pack off the page")
assert(text(shop .. "balances/gold/amount") == "70", "the cancelled payment changed the gold")

click(shop .. "pages/gold")
wait(0.3)
picture("gold")
click(shop .. "pages/silver")
picture("silver")
click(shop .. "pages/weapon_pack")
picture("weapon_pack")
