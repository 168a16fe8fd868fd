-- The double weapon-experience boost from a fresh account: reached from the arsenal through the rifle's progress and
-- its card shop, the day's tariff takes the 20 gold it costs, and the indicator turns active and counts the day down.
-- Pictures: screenshots/weapon_boost*.png.
local steps = require "steps"
steps.sign_in()
local arsenal = "ui/menu/tabs/ARSENAL_QD/"
local progress = "ui/menu/tabs/WSKINSPROGRESS_QD/"
local shop = "ui/menu/tabs/WEAPONEXP_SHOP_QD/"
local status = shop .. "boost/status/"

click("ui/menu/tabs/home/menu_buttons/arsenal")
wait_until(function() return find(arsenal .. "products/list/grid/w5") end, 2)
click(arsenal .. "products/list/grid/w5")
frame()
click(arsenal .. "progress")
wait_until(function() return find(progress .. "cards/buy") end, 2)
click(progress .. "cards/buy")
wait_until(function() return find(shop .. "boost/day") end, 2)
assert(find(status .. "inactive/label") and not find(status .. "active"), "a fresh player's boost runs")
assert(text(shop .. "boost/day/price") == "20" and text(shop .. "boost/week/price") == "100" and
       text(shop .. "boost/month/price") == "300", "the tariffs read " .. tostring(text(shop .. "boost/day/price")))
local gold = tonumber(text(shop .. "balances/gold/amount"))
assert(gold == 20, "a fresh player holds " .. gold .. " gold")

click(shop .. "boost/week")
frame()
assert(text("ui/dialogs/dialog_notenoughmoney/frame/body/text") == "You need 80 more gold.",
       "the week's shortfall reads " .. tostring(text("ui/dialogs/dialog_notenoughmoney/frame/body/text")))
click("ui/dialogs/dialog_notenoughmoney/frame/body/no")
frame()

click(shop .. "boost/day")
wait_until(function() return find(status .. "active/timer") end, 5)
wait(3)  -- the client's clock may trail the backend's by a second
assert(text("ui/dialogs/dialog_message/frame/body/text"):match("^Days left: 1%."), "the purchase says " ..
       tostring(text("ui/dialogs/dialog_message/frame/body/text")))
click("ui/dialogs/dialog_message/frame/body/yes")
frame()
local left = text(status .. "active/timer")
assert(left:match("^23:59:5%d$"), "the day's boost shows " .. tostring(left) .. " left")
assert(find(status .. "inactive") == nil, "the boost shows both states")
assert(tonumber(text(shop .. "balances/gold/amount")) == 0, "the day did not cost 20 gold")
screenshot("screenshots/weapon_boost.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/weapon_boost_1080.png")
