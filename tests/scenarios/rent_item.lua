-- The store's item list from a fresh account: the store root's items button opens it, the boosts page offers the
-- double weapon experience for its terms; a term the gold cannot pay leads to the gold page and rents nothing, a day
-- that it can pay is held for that day and shows its time left, and runs out on the virtual clock, after which the
-- tile offers it again. Pictures: screenshots/items_menu*.png and screenshots/rent*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local list = "ui/menu/tabs/items_menu/"
local tile = list .. "products/list/grid/tile4/"
local rent = "ui/menu/dialog_rent_item/frame/body/"
-- The gold of whichever screen is open: each covers the top bar with balances of its own.
local function gold()
    local own = find(list .. "balances/gold/amount") and list or shop
    return text(own .. "balances/gold/amount")
end

local picture = steps.pictures("screenshots/")

steps.open_store("items")
wait_until(function() return find(list .. "filters/page3") end, 2)
assert(text(list .. "filters/page0/label") == "Healing", "the first page reads " .. text(list .. "filters/page0/label"))
wait(0.3)
picture("items_menu")

click(list .. "filters/page3")
wait_until(function() return find(tile .. "buy") end, 2)
assert(text(tile .. "name") == "Double Weapon Experience", "the boost's tile reads " .. text(tile .. "name"))
assert(text(tile .. "buy/amount") == "20", "the boost's tile costs " .. text(tile .. "buy/amount"))
assert(not find(list .. "products/list/grid/tile2"), "a hidden filler is offered")
picture("items_menu_boosts")

-- Three terms, each at its own price; a week is more than the fresh player's 20 gold.
click(tile .. "buy")
wait_until(function() return find(rent .. "terms/term2") end, 2)
local terms = {"1 day - 20", "1 week - 100", "30 days - 300"}
for n, wanted in ipairs(terms) do
    local shown = text(rent .. "terms/term" .. (n - 1) .. "/label")
    assert(shown == wanted, "term " .. (n - 1) .. " reads " .. shown .. ", not " .. wanted)
end
picture("rent")
click(rent .. "terms/term1")
wait_until(function() return find(shop .. "Gold") end, 3)
wait(0.5)
assert(gold() == "20", "a rent that the gold cannot pay took " .. gold())

-- A day, which the 20 gold pays.
assert(find(shop .. "Gold"), "too little gold does not lead to the gold page")
click(shop .. "pages/items")
wait_until(function() return find(list .. "filters/page3") end, 2)
click(list .. "filters/page3")
wait_until(function() return find(tile .. "buy") end, 2)
click(tile .. "buy")
wait_until(function() return find(rent .. "terms/term0") end, 2)
click(rent .. "terms/term0")
wait_until(function() return gold() == "0" end, 5)
wait_until(function() return find(tile .. "left") end, 3)
assert(not find(tile .. "buy"), "a rented item is offered again")
assert(text(tile .. "left"):match("^2[34] h %d+ min left$"), "the rent's time left reads " .. text(tile .. "left"))
picture("rent_held")

-- The day runs out.
skip(86400 + 60)
wait_until(function() return find(tile .. "buy") end, 3)
assert(not find(tile .. "left"), "a rent that ran out still shows its time")
