-- The timed offers from a fresh account: the home tab shows a tile for each, with the time left on the one that ends
-- within two days. The greeting only greets; the discount lists what it lowers and leads to the arsenal; the bank
-- offer leads to the bank, whose offered row is bought through the publisher's simulated payment for twice its gold,
-- once, and so is a pack of the home tab; the pack offer with too few keys opens the key shop, and with ten keys
-- bought there it sells its pack, which is confirmed, after which its tile goes. A day later the drop offer's tile has
-- come. Pictures: screenshots/offer_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local offers = home .. "offers/"
local dialogs = "ui/dialogs/"
local payment = "ui/simulated_payment/panel/frame/"
local gold = "ui/menu/topbar/balances/gold/amount"
local page = "ui/menu/tabs/Shop_menu_QD2/Gold"
local bank = page .. "/list/content/bank/"
local held = "ui/menu/tabs/Shop_menu_QD2/balances/gold/amount"  -- the store's own balances, over the top bar's

local picture = steps.pictures("screenshots/offer_", 0.3)

local function open(id, dialog)
    click(offers .. "offer" .. id)
    wait_until(function() return find(dialogs .. dialog .. "/frame/title") end, 2)
    return dialogs .. dialog .. "/frame/"
end

local function close(frame_path)
    click(frame_path .. "close")
    wait_until(function() return not find(frame_path .. "title") end, 2)
end

wait_until(function() return find(offers .. "offer5") end, 2)
-- Beside them the black market's tile shows the picture of the day's dearest pack once the pictures have come.
wait_until(function() return find(home .. "packs/black_market/picture") end, 10)
for id, title in pairs({[1] = "Welcome", [2] = "Discount", [3] = "Bank offer", [5] = "Pack for keys"}) do
    assert(text(offers .. "offer" .. id .. "/name") == title, "offer " .. id .. " is called " ..
           tostring(text(offers .. "offer" .. id .. "/name")))
end
assert(not find(offers .. "offer4"), "the drop offer shows before its day")
-- The bank offer ends within 36 hours and counts down; the others end later and do not.
assert(text(offers .. "offer3/timer"):match("^3[56]:%d%d:%d%d$"), "the bank offer's countdown reads " ..
       tostring(text(offers .. "offer3/timer")))
assert(text(offers .. "offer2/timer") == "", "the discount counts down before its last two days")
picture("home")

local greeting = open(1, "dialog_offer_0")
picture("welcome")
click(greeting .. "body/ok")
wait_until(function() return not find(greeting .. "title") end, 2)

local discount = open(2, "dialog_offer_1")
assert(text(discount .. "body/things/thing0/count") == "-30%", "the rifle's discount reads " ..
       tostring(text(discount .. "body/things/thing0/count")))
assert(text(discount .. "body/things/thing2/count") == "-20%", "the plate's discount reads " ..
       tostring(text(discount .. "body/things/thing2/count")))
picture("discount")
click(discount .. "body/go")
wait_until(function() return find("ui/menu/tabs/ARSENAL_QD") end, 2)
click("ui/menu/topbar/home_button")
wait_until(function() return find(offers .. "offer3") end, 2)

-- The bank offer: its row gives twice 660 gold; the store's gold page sells it through the simulated payment, once.
local offer = open(3, "dialog_offer_2")
assert(text(offer .. "body/gold/amount") == "1320", "the offer gives " .. tostring(text(offer .. "body/gold/amount")))
assert(text(offer .. "body/price/value") == "30.00 CNY", "the offer costs " .. tostring(text(offer .. "body/price/value")))
picture("bank")
click(offer .. "body/go")
local row = bank .. "rows/row3/"
wait_until(function() return find(row .. "amount") end, 2)
steps.reveal(page, row)
assert(text(row .. "amount") == "1320" and text(row .. "old") == "660", "the bank's offered row reads " ..
       tostring(text(row .. "amount")) .. " over " .. tostring(text(row .. "old")))
picture("bank_row")
click(bank .. "rows/row3")
wait_until(function() return find(payment .. "pay") end, 5)
assert(text(payment .. "product") == "1320 gold", "the payment names " .. tostring(text(payment .. "product")))
click(payment .. "pay")
assert(steps.answer_message() == "Purchase complete!", "the bank offer's purchase was not completed")
wait_until(function() return text(held) == "1340" end, 5)
click("ui/menu/topbar/home_button")
wait_until(function() return find(offers .. "offer5") end, 2)

-- A pack of the home tab is bought the same way: its weapon, its items and its gold come, and its tile goes.
click(home .. "packs/pack1")
local packDialog = dialogs .. "dialog_pack/frame/"
wait_until(function() return find(packDialog .. "body/buy") end, 2)
assert(text(packDialog .. "body/buy/label") == "Buy for 30.00 CNY ", "the pack's button reads " ..
       tostring(text(packDialog .. "body/buy/label")))
click(packDialog .. "body/buy")
wait_until(function() return find(payment .. "pay") end, 5)
click(payment .. "pay")
assert(steps.answer_message() == "Purchase complete!", "the pack's purchase was not completed")
wait_until(function() return text(gold) == "1390" end, 5)
wait_until(function() return not find(home .. "packs/pack1") end, 2)

-- The pack offer: without keys the key shop opens; ten keys bought there buy the pack.
local pack = open(5, "dialog_offer_4")
-- It was never sold for keys before, so no old price is struck out.
assert(text(pack .. "body/price/keys") == "10" and not find(pack .. "body/price/old"), "the pack costs " ..
       tostring(text(pack .. "body/price/keys")) .. " keys, or an old price shows")
picture("pack")
click(pack .. "body/buy")
local keyshop = "ui/dialogs/dialog_keyshop/frame/body/packs/"
wait_until(function() return find(keyshop .. "slot0") end, 2)
click(keyshop .. "slot0")
wait_until(function() return find(payment .. "pay") end, 5)
click(payment .. "pay")
steps.answer_message()
wait(1)
if find("ui/dialogs/dialog_keyshop/frame/close") then click("ui/dialogs/dialog_keyshop/frame/close") wait(0.3) end
wait_until(function() return find(pack .. "body/buy") end, 2)
click(pack .. "body/buy")
assert(steps.answer_message() == "Purchase complete!", "the pack bought for keys was not confirmed")
wait_until(function() return not find(offers .. "offer5") end, 5)
assert(not find(pack .. "title"), "the pack offer's dialog stays open after the purchase")

-- A day later, signed in again, the drop offer has started; the bank offer still runs, the bought pack's is gone.
skip(25 * 3600)
steps.sign_in_again()
wait_until(function() return find(offers .. "offer4") end, 10)
assert(find(offers .. "offer3") and not find(offers .. "offer5"), "the offers after a day are wrong")
assert(text(offers .. "offer4/timer"):match("^4[67]:%d%d:%d%d$"), "the drop offer's countdown reads " ..
       tostring(text(offers .. "offer4/timer")))
local drop = open(4, "dialog_offer_3")
picture("drop")
click(drop .. "body/ok")
wait_until(function() return not find(drop .. "title") end, 2)
