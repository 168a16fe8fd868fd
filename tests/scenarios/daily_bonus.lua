-- The daily bonus from a fresh account: the bank's daily bonus button on the store's gold page opens the track on its
-- first day, whose Take pays the day's silver through the backend once; the button then goes until the next day's
-- login. Pictures: screenshots/bonusday*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local silver = "ui/menu/topbar/balances/silver/amount"
local bank = "ui/menu/tabs/Shop_menu_QD2/Gold/list/content/bank/"
local dialog = "ui/dialogs/dialog_bonusday/frame/body/"

wait_until(function() return find(silver) end, 5)
local before = tonumber((text(silver):gsub("%D", "")))
click("ui/menu/topbar/balances/gold/add")
wait_until(function() return find(bank .. "bonusday/button") end, 2)
frame()
screenshot("screenshots/bonusday_bank.png")
click(bank .. "bonusday/button")
wait_until(function() return find(dialog .. "take") end, 2)
local amounts = {"200", "400", "600", "5", "15"}
for i, amount in ipairs(amounts) do
    local shown = text(dialog .. "track/day" .. (i - 1) .. "/price/amount")
    assert(shown == amount, "day " .. i .. " pays " .. tostring(shown) .. ", not " .. amount)
end
assert(text(dialog .. "track/day3/price/coin") == "diamond", "day 4 does not pay gold")
frame()
screenshot("screenshots/bonusday.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/bonusday_1080.png")
window_size(1280, 720)
frame()

click(dialog .. "take")
wait_until(function() return not find(dialog .. "take") end, 5)
local held = "ui/menu/tabs/Shop_menu_QD2/balances/silver/amount"  -- the store's own balances, over the top bar's
wait_until(function() return tonumber((text(held):gsub("%D", ""))) == before + 200 end, 5)
wait_until(function() return not find(bank .. "bonusday/button") end, 2)
frame()
screenshot("screenshots/bonusday_taken.png")
