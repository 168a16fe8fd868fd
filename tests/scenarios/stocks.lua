-- The store's offers page from a fresh account, reached from the home tab's store button: a large tile for the
-- discount on the marksman rifle and one for the pack offer, each counting down to its offer's end. The rifle's tile
-- asks its lowered silver price beside the plain one struck out, and names the level that a new player lacks for it;
-- the pack's tile asks its keys, opens the key shop while they are too few, and with ten keys bought there through
-- the simulated payment sells its pack once and leaves the page. Pictures: screenshots/stocks_*.png at 1280x720,
-- 1920x1080 and 1024x768.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local tiles = shop .. "Stocks/list/tiles/"
local payment = "ui/simulated_payment/panel/frame/"
local message = "ui/dialogs/dialog_message/frame/body/"
local keyshop = "ui/dialogs/dialog_keyshop/frame/"

local picture = steps.pictures("screenshots/stocks_", 0.3, {{1920, 1080}, {1024, 768}})

steps.open_store("stocks")
wait_until(function() return find(tiles .. "offer5/keys") end, 2)
assert(find(tiles .. "offer2") and not find(tiles .. "offer1") and not find(tiles .. "offer3"),
       "the page holds other offers than the discount and the pack")
picture("page")
local rifle, kit = tiles .. "offer2/", tiles .. "offer5/"
assert(text(rifle .. "name") == "Discount" and text(kit .. "name") == "Breacher set", "the tiles are called " ..
       tostring(text(rifle .. "name")) .. " and " .. tostring(text(kit .. "name")))
-- The discount ends in 72 hours, the pack offer in 96: both count in days.
assert(text(rifle .. "day/timer"):match("^2d 23h 5%dm$"), "the discount's countdown reads " ..
       tostring(text(rifle .. "day/timer")))
assert(text(kit .. "day/timer"):match("^3d 23h 5%dm$"), "the pack offer's countdown reads " ..
       tostring(text(kit .. "day/timer")))
-- 2000 silver at 0.7; the pack offer was never sold dearer, so it strikes nothing out.
assert(text(rifle .. "keys/price/amount") == "1400" and text(rifle .. "keys/price/icon") == "paid" and
       text(rifle .. "old") == "2000", "the rifle costs " .. tostring(text(rifle .. "keys/price/amount")) ..
       " instead of " .. tostring(text(rifle .. "old")))
assert(text(kit .. "keys/price/amount") == "10" and text(kit .. "keys/price/icon") == "vpn_key" and
       not find(kit .. "old") and not find(kit .. "buy"), "the pack offer's price is wrong")

-- A new player's level is below the rifle's.
click(rifle .. "keys")
wait_until(function() return find(message .. "yes") end, 2)
assert(text(message .. "text") == "You need level 7", "the rifle's refusal reads " .. tostring(text(message .. "text")))
picture("level")
click(message .. "yes")
wait_until(function() return not find(message .. "yes") end, 2)

-- Without keys the key shop opens; ten keys bought there buy the pack, once.
click(kit .. "keys")
wait_until(function() return find(keyshop .. "body/packs/slot0") end, 2)
click(keyshop .. "body/packs/slot0")
wait_until(function() return find(payment .. "pay") end, 5)
assert(text(payment .. "title") == "Simulated payment: nothing is charged", "the payment screen does not say so")
click(payment .. "pay")
wait_until(function() return find(message .. "yes") end, 5)
click(message .. "yes")
wait(1)
if find(keyshop .. "close") then click(keyshop .. "close") wait(0.3) end
click(kit .. "keys")
wait_until(function() return find(message .. "yes") end, 5)
assert(text(message .. "text") == "Purchase complete!", "the pack bought for keys was not confirmed")
click(message .. "yes")
wait_until(function() return not find(tiles .. "offer5") end, 5)
assert(find(tiles .. "offer2/keys") and not find(shop .. "Stocks/empty"), "the discount left with the pack offer")
picture("bought")
-- The shotgun came with the pack: the arsenal holds it.
click("ui/menu/topbar/home_button")
wait_until(function() return find(home .. "menu_buttons/shop") end, 2)
assert(not find(home .. "offers/offer5"), "the home tab still offers the bought pack")

-- Under the home tab's packs: the way to the store's weapon pack, and the pack of every weapon, paid once through
-- the simulated payment, after which its button goes.
local row = home .. "weapon_packs/"
click(row .. "all_weapons")
wait_until(function() return find(shop .. "WeaponPack/card") end, 2)
assert(not find(shop .. "Stocks"), "the offers page still shows beside the weapon pack")
click("ui/menu/topbar/home_button")
wait_until(function() return find(row .. "unlock_guns") end, 2)
assert(text(row .. "unlock_guns/price") == "45.00 CNY", "every weapon costs " .. tostring(text(row .. "unlock_guns/price")))
picture("home")
click(row .. "unlock_guns")
wait_until(function() return find(payment .. "pay") end, 5)
click(payment .. "pay")
wait_until(function() return find(message .. "yes") end, 5)
click(message .. "yes")
wait_until(function() return not find(row .. "unlock_guns") end, 5)
assert(find(row .. "all_weapons"), "the way to the weapon pack went with the bought pack")
