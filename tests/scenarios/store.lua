-- The store from a fresh account: the home tab's packs open their dialog; a wrong promo code from the options shows its error, the good one gives its gold
-- once and is refused the second time; the home tab's store button opens the store, whose black market shows the
-- day's six skins; one above the gold names the shortfall and leads to the gold page, one within it is bought and
-- shows as owned; at UTC midnight (a virtual clock) the next day's six take the slots. The item purchase's slider at
-- its end names the silver missing and leads to the silver page, and a single item is then bought.
-- Pictures: screenshots/store_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local market = shop .. "BlackMarket/"
local options = "ui/menu/tabs/OPTIONS_QD/"
local code = "ui/dialogs/dialog_code/frame/body/"
local short = "ui/dialogs/dialog_notenoughmoney/frame/body/"
local buy = "ui/dialogs/dialog_buy_item/frame/body/"
local gold = "ui/menu/topbar/balances/gold/amount"

local picture = steps.pictures("screenshots/store_", 0.3)

-- The home tab's packs: the weapon of a weapon pack stands large above the rest, and a later pack without a weapon is
-- laid out in rows again.
local pack = "ui/dialogs/dialog_pack/frame/"
wait_until(function() return find(home .. "packs/pack2") end, 2)
picture("home_packs")
click(home .. "packs/pack1")
wait_until(function() return find(pack .. "body/things/thing2") end, 2)
assert(text(pack .. "title") == "Assault set", "the pack is called " .. tostring(text(pack .. "title")))
local weapon, rest = rect(pack .. "body/things/thing0"), rect(pack .. "body/things/thing1")
assert(weapon.width > rest.width * 1.5 and rest.y > weapon.y + weapon.height - 1, "the weapon does not stand out")
picture("dialog_pack")
click(pack .. "close")
wait(0.3)
click(home .. "packs/pack2")
wait_until(function() return find(pack .. "body/things/thing2") and text(pack .. "title") == "Field medic kit" end, 2)
local first, second = rect(pack .. "body/things/thing0"), rect(pack .. "body/things/thing1")
assert(first.width == second.width and first.y == second.y, "the medic kit is laid out as a weapon pack")
click(pack .. "close")
wait(0.3)

-- Promo codes, typed into the options' dialog.
assert(text(gold) == "20", "a fresh player holds " .. tostring(text(gold)) .. " gold")
click(home .. "menu_buttons/options")
wait(0.3)
click(options .. "pages_bar/tabs/third")
wait(0.3)
local function redeem(typed, shoot)
    click(options .. "sheet/game/promo")
    wait_until(function() return find(code .. "input") end, 2)
    assert(text(code .. "input/text") ~= typed, "the dialog kept the code typed before")
    click(code .. "input")
    type_text(typed)
    frame()
    if shoot then picture("dialog_code") end
    click(code .. "ok")
    return steps.answer_message()
end
assert(redeem("NOSUCHCODE", true) == "This code is not valid", "a wrong code was taken")
assert(redeem("LAUNCHDAY") == "This code is not valid", "a used-up code was taken")
local said = redeem("VELKSTART")
assert(said:match("^The code worked"), "the good code says " .. tostring(said))
assert(redeem("VELKSTART") == "This code is not valid", "the code gave twice")
click("ui/menu/topbar/close_button")
wait(0.3)
assert(text(gold) == "70", "the codes left " .. tostring(text(gold)) .. " gold, not 20 and 50 once")

-- The store from the home tab, and its black market, whose tile on the home tab counts down to UTC midnight and
-- keeps its badge until the market has been opened today.
local tile = home .. "packs/black_market/"
assert(find(tile .. "badge/dot"), "the market's badge is dark on a new day")
assert(text(tile .. "timer"):match("^1%d:%d%d:%d%d$"), "the tile's timer reads " .. tostring(text(tile .. "timer")))
click(home .. "menu_buttons/shop")
wait_until(function() return find(shop .. "pages/black_market") end, 2)
assert(find(shop .. "Gold") and not find(market), "the store button does not open the gold page")
click(shop .. "pages/black_market")
wait_until(function() return find(market .. "slots/slot5/tile") end, 2)
local names, prices = {}, {}
for slot = 0, 5 do
    local at = market .. "slots/slot" .. slot .. "/"
    names[slot] = text(at .. "tile/name")
    prices[slot] = tonumber(text(at .. "price"))
    assert(names[slot] ~= "" and prices[slot] and prices[slot] > 0, "slot " .. slot .. " shows no skin")
    assert(find(at .. "buy") and not find(at .. "owned"), "a fresh player owns " .. names[slot])
end
assert(text(market .. "header/timer"):match("^%d+ h %d+ min left$"), "the timer reads " ..
       tostring(text(market .. "header/timer")))
picture("black_market")
click("ui/menu/topbar/close_button")
wait(0.3)
assert(not find(tile .. "badge/dot"), "the market's badge stays lit once it was opened")
click(tile:sub(1, -2))
wait_until(function() return find(market .. "slots/slot5/tile") end, 2)

-- Dearer than the gold: the shortfall, and the way to the gold page.
local dear, cheap
for slot = 0, 5 do
    if prices[slot] > 70 and not dear then dear = slot end
    if prices[slot] <= 70 and not cheap then cheap = slot end
end
assert(dear and cheap, "the day's six are all above or all within 70 gold")
click(market .. "slots/slot" .. dear .. "/buy")
wait_until(function() return find(short .. "yes") end, 2)
assert(text(short .. "text") == "You need " .. (prices[dear] - 70) .. " more gold.", "the shortfall reads " ..
       tostring(text(short .. "text")))
picture("dialog_notenoughmoney")
click(short .. "yes")
wait(0.3)
assert(find(shop .. "Gold") and not find(market), "the shortfall does not lead to the gold page")
assert(not find(short .. "yes"), "the shortfall dialog stays open")

-- Within the gold: bought, and owned.
click(shop .. "pages/black_market")
wait_until(function() return find(market .. "slots/slot" .. cheap .. "/buy") end, 2)
click(market .. "slots/slot" .. cheap .. "/buy")
assert(steps.answer_message() == "The skin is yours!", "the purchase is not confirmed")
local at = market .. "slots/slot" .. cheap .. "/"
wait_until(function() return find(at .. "owned") end, 2)
assert(not find(at .. "buy"), "a bought skin is still offered")
assert(text(shop .. "balances/gold/amount") == tostring(70 - prices[cheap]), "the skin of " .. prices[cheap] .. " left " ..
       text(shop .. "balances/gold/amount") .. " gold")
picture("black_market_owned")

-- Until UTC midnight the same six; after it the next day's.
local now = skip(0)
skip(86400 - now % 86400 - 30)
wait(1)
for slot = 0, 5 do
    assert(text(market .. "slots/slot" .. slot .. "/tile/name") == names[slot], "slot " .. slot .. " changed before midnight")
end
assert(text(market .. "header/timer") == "0 h 0 min left", "at 23:59:30 the timer reads " ..
       tostring(text(market .. "header/timer")))
wait(31)
wait_until(function() return text(market .. "header/timer") == "23 h 59 min left" end, 3)
local changed = false
for slot = 0, 5 do
    local name = text(market .. "slots/slot" .. slot .. "/tile/name")
    assert(name ~= "", "the new day leaves slot " .. slot .. " empty")
    if name ~= names[slot] then changed = true end
end
assert(changed, "the new day shows the same six")
click("ui/menu/topbar/close_button")
wait(0.3)

-- The item purchase: the slider's end costs more silver than a fresh player holds.
click(home .. "menu_buttons/loadout")
wait_until(function() return find("ui/menu/tabs/inventory_menu/items/explosive") end, 2)
click("ui/menu/tabs/inventory_menu/items/explosive")
wait_until(function() return find("ui/menu/tabs/items3d_menu/products/list/grid/i6") end, 2)
click("ui/menu/tabs/items3d_menu/products/list/grid/i6")
frame()
click("ui/menu/tabs/items3d_menu/buy")
wait_until(function() return find(buy .. "slider") end, 2)
drag(buy .. "slider", 400, 0)
frame()
assert(text(buy .. "count/text") == "101", "the slider's end counts " .. tostring(text(buy .. "count/text")))
assert(text(buy .. "buy/price/amount") == "15150", "101 grenades cost " .. tostring(text(buy .. "buy/price/amount")))
picture("dialog_buy_item")
click(buy .. "buy")
wait_until(function() return find(short .. "yes") end, 2)
assert(text(short .. "text") == "You need 14150 more silver.", "the shortfall reads " .. tostring(text(short .. "text")))
click(short .. "yes")
wait(0.3)
assert(find(shop .. "Silver") and not find(buy .. "buy"), "the shortfall does not lead to the silver page")
click("ui/menu/topbar/close_button")
wait(0.3)
click("ui/menu/tabs/items3d_menu/buy")
wait_until(function() return find(buy .. "buy") end, 2)
-- A count typed beyond what 32 bits of silver hold is still short, not a wrapped-round bargain.
click(buy .. "count")
for _ = 1, 3 do steps.tap("backspace") end
type_text("999999999")
frame()
assert(text(buy .. "buy/price/amount") == "149999999850", "the typed count costs " .. tostring(text(buy .. "buy/price/amount")))
click(buy .. "buy")
wait_until(function() return find(short .. "yes") end, 2)
click(short .. "no")
frame()
click(buy .. "count")
for _ = 1, 9 do steps.tap("backspace") end
type_text("1")
frame()
click(buy .. "buy")
assert(steps.answer_message() == "Purchase complete!", "one grenade is not bought")
