-- The bank from a fresh account: the gold's add button on the home tab opens the store's gold page, which holds it;
-- a cancelled payment changes nothing, and a paid one, through the publisher's simulated payment screen, adds its
-- row's gold once. Started again over the same data folder ("check"), the gold is still there. Pictures: screenshots/bank*.png and
-- screenshots/simulated_payment*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
steps.sign_in()
local gold = "ui/menu/topbar/balances/gold/amount"
local page = "ui/menu/tabs/Shop_menu_QD2/Gold"
local bank = page .. "/list/content/bank/"
local held = "ui/menu/tabs/Shop_menu_QD2/balances/gold/amount"  -- the store's own balances, over the top bar's
local rows = bank .. "rows/"
local payment = "ui/simulated_payment/panel/frame/"
local message = "ui/dialogs/dialog_message/frame/body/"

if phase == "check" then
    wait_until(function() return find(gold) end, 5)
    assert(text(gold) == "340", "after the restart the gold reads " .. tostring(text(gold)))
    return
end

assert(text(gold) == "20", "a fresh player holds " .. tostring(text(gold)) .. " gold")
click("ui/menu/topbar/balances/gold/add")
wait_until(function() return find(rows .. "row5") end, 2)
steps.reveal(page, rows .. "row1")
-- The largest row leads; a row with a bonus strikes out the gold before it.
assert(text(rows .. "row0/amount") == "7500", "the first tile shows " .. tostring(text(rows .. "row0/amount")))
assert(text(rows .. "row5/amount") == "100" and not find(rows .. "row5/old"), "the last tile is not the first row")
assert(text(rows .. "row4/amount") == "320" and text(rows .. "row4/old") == "300", "the second row's bonus is not shown")
assert(text(rows .. "row4/buy/price") == "18.00 CNY", "the second row costs " .. tostring(text(rows .. "row4/buy/price")))
assert(find(bank .. "first"), "the first purchase's notice is missing")
frame()
screenshot("screenshots/bank.png")

-- Cancelled: the screen goes and nothing is bought.
steps.reveal(page, rows .. "row5")
click(rows .. "row5")
wait_until(function() return find(payment .. "pay") end, 5)
assert(text(payment .. "title") == "Simulated payment: nothing is charged", "the payment screen does not say so")
assert(text(payment .. "product") == "100 gold", "the payment names " .. tostring(text(payment .. "product")))
screenshot("screenshots/simulated_payment.png")
click(payment .. "cancel")
wait(1)
assert(not find(payment .. "pay") and not find(message .. "text"), "the cancelled payment left something open")
assert(text(held) == "20", "the cancelled payment changed the gold to " .. tostring(text(held)))

-- Paid: the row's gold, once.
click(rows .. "row4")
wait_until(function() return find(payment .. "pay") end, 5)
click(payment .. "pay")
wait_until(function() return find(message .. "text") end, 5)
assert(text(message .. "text") == "Purchase complete!", "the purchase says " .. tostring(text(message .. "text")))
wait_until(function() return text(held) == "340" end, 5)
click(message .. "yes")
wait(1)
assert(text(held) == "340", "the gold moved on to " .. tostring(text(held)))
assert(not find(bank .. "first"), "the first purchase's notice stays after a purchase")

window_size(1920, 1080)
frame()
screenshot("screenshots/bank_1080.png")
steps.reveal(page, rows .. "row5")
click(rows .. "row5")
wait_until(function() return find(payment .. "pay") end, 5)
screenshot("screenshots/simulated_payment_1080.png")
click(payment .. "cancel")
wait(1)
assert(text(held) == "340", "the second cancel changed the gold")
