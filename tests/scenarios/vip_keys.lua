-- VIP for keys from a fresh account: the bank's VIP button on the store's gold page opens the VIP dialog, its add
-- button the key shop, whose second pack of 35 keys is paid through the publisher's simulated payment and granted
-- once; VIP then takes its 25 keys and runs for its 30 days, and the key shop shows the 10 left. Pictures:
-- screenshots/vip*.png and screenshots/keyshop*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local vip = "ui/dialogs/dialog_vip/frame/body/"
local shop = "ui/dialogs/dialog_keyshop/frame/body/packs/"
local payment = "ui/simulated_payment/panel/frame/"
local message = "ui/dialogs/dialog_message/frame/body/"

click("ui/menu/topbar/balances/gold/add")
local bank = "ui/menu/tabs/Shop_menu_QD2/Gold/list/content/bank/"
wait_until(function() return find(bank .. "vip") end, 2)
click(bank .. "vip")
wait_until(function() return find(vip .. "keys") end, 2)
assert(text(vip .. "held/amount") == "0", "a fresh player holds " .. tostring(text(vip .. "held/amount")) .. " keys")
assert(text(vip .. "keys/price/amount") == "25", "VIP costs " .. tostring(text(vip .. "keys/price/amount")) .. " keys")
assert(find(vip .. "activate") and not find(vip .. "active") and not find(vip .. "store"), "VIP shows as running")
-- It says what it gives: the price list's share more of each battle's pay.
assert(text(vip .. "gives") == "+50% experience and silver in every battle", "VIP says it gives " .. tostring(text(vip .. "gives")))
frame()
screenshot("screenshots/vip.png")

click(vip .. "held/add")
wait_until(function() return find(shop .. "slot2") end, 2)
for i, keys in ipairs({"10", "35", "65"}) do
    assert(text(shop .. "slot" .. (i - 1) .. "/count") == keys, "slot " .. (i - 1) .. " sells " ..
           tostring(text(shop .. "slot" .. (i - 1) .. "/count")) .. " keys")
end
assert(text(shop .. "slot1/buy/price") == "18.00 CNY", "35 keys cost " .. tostring(text(shop .. "slot1/buy/price")))
local held = "ui/dialogs/dialog_keyshop/frame/body/held/"
assert(not find(held .. "title"), "a player without keys is shown keys that they hold")
frame()
screenshot("screenshots/keyshop.png")
click(shop .. "slot1")
wait_until(function() return find(payment .. "pay") end, 5)
assert(not find(shop .. "slot1"), "the key shop stays open under the payment")
click(payment .. "pay")
wait_until(function() return find(message .. "text") end, 5)
wait_until(function() return text(vip .. "held/amount") == "35" end, 5)
click(message .. "yes")
frame()

click(vip .. "keys")
wait_until(function() return find(vip .. "active/left") end, 5)
assert(text(vip .. "active/left") == "Days left: 30.", "VIP runs for " .. tostring(text(vip .. "active/left")))
assert(text(vip .. "held/amount") == "10", "VIP left " .. tostring(text(vip .. "held/amount")) .. " keys")
frame()
screenshot("screenshots/vip_active.png")

window_size(1920, 1080)
frame()
screenshot("screenshots/vip_active_1080.png")
click(vip .. "held/add")
wait_until(function() return find(shop .. "slot2") end, 2)
-- The keys that VIP left, in the row of what is held.
wait_until(function() return find(held .. "list/key105/count") end, 2)
assert(text(held .. "list/key105/name") == "Key" and text(held .. "list/key105/count") == "10", "the key shop shows " ..
       tostring(text(held .. "list/key105/count")) .. " keys held")
frame()
screenshot("screenshots/keyshop_1080.png")
