-- The gold packs of the store's gold page from a fresh account, below the bank: the two packs with their prices and
-- the second's sale, the free gold that the backend gives once and then counts down to, and a gold pack paid through
-- the publisher's simulated payment and granted once. Pictures: screenshots/gold_page*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local area = "ui/menu/tabs/Shop_menu_QD2/Gold"
local page = area .. "/list/content/gold/"
local held = "ui/menu/tabs/Shop_menu_QD2/balances/gold/amount"
local payment = "ui/simulated_payment/panel/frame/"
local message = "ui/dialogs/dialog_message/frame/body/"

click("ui/menu/topbar/balances/gold/add")
wait_until(function() return find(page .. "packs/pack1") end, 2)
steps.reveal(area, page .. "free")
assert(text(page .. "packs/pack0/count") == "250" and text(page .. "packs/pack1/count") == "1000", "the packs hold " ..
       tostring(text(page .. "packs/pack0/count")) .. " and " .. tostring(text(page .. "packs/pack1/count")))
assert(text(page .. "packs/pack0/buy/price") == "12.00 CNY", "the first pack costs " ..
       tostring(text(page .. "packs/pack0/buy/price")))
assert(not find(page .. "packs/pack0/sale") and text(page .. "packs/pack1/sale") == "+20%", "the sale is wrong")
assert(text(held) == "20", "a fresh player holds " .. tostring(text(held)) .. " gold")

-- The free gold: the second video card's gold, then the countdown, during which the button rests.
click(page .. "free/take")
wait_until(function() return text(held) == "28" end, 5)
wait_until(function() return find(page .. "free/timer") and text(page .. "free/timer") ~= "" end, 2)
assert(text(page .. "free/timer"):match("^[56] h %d+ min left$"), "the countdown reads " ..
       tostring(text(page .. "free/timer")))
click(page .. "free/take")
wait(1)
assert(text(held) == "28", "a second free gold came at once")
frame()
screenshot("screenshots/gold_page.png")

click(page .. "packs/pack0")
wait_until(function() return find(payment .. "pay") end, 5)
assert(text(payment .. "product") == "250 gold", "the payment names " .. tostring(text(payment .. "product")))
click(payment .. "pay")
wait_until(function() return find(message .. "text") end, 5)
wait_until(function() return text(held) == "278" end, 5)
click(message .. "yes")
wait(1)
assert(text(held) == "278", "the pack gave more than once: " .. tostring(text(held)))

window_size(1920, 1080)
frame()
screenshot("screenshots/gold_page_1080.png")
