-- One of three players on a velk-server who trade on the player market. "a" buys the Arctic rifle skin with the gold
-- of a fresh account and puts it on the market for 4 gold; "b" finds it among the skins on offer and buys it; "c" has
-- the same offer open and, pressing buy after "b", is refused and keeps his gold. Both histories then show the order:
-- "a" among its finished orders, with the 4 gold less the commission (3) in its balance, "b" among those it bought;
-- "a", who still had the order on sale before him, is told that it is sold when he withdraws it, and gets no copy.
-- Arguments: the role ("a", "b" or "c"), a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local home = "ui/menu/tabs/home/"
local market = "ui/menu/tabs/MARKET_QD/"
local view = "ui/menu/tabs/MARKET_VIEV_QD/"
local arctic = 58

local marks = steps.marks(folder)
local function shown(path) return find(path) ~= nil end
local function picture(name) screenshot(shots .. "/market_" .. role .. "_" .. name .. ".png") end
local function open_market()
    click(home .. "menu_buttons/market")
    wait_until(function() return shown(market .. "Inventory") end, 5)
end
local function open_offer()
    click(market .. "pages/market")
    wait_until(function() return shown(market .. "Market/list/grid/s" .. arctic) end, 30)
    click(market .. "Market/list/grid/s" .. arctic)
    wait_until(function() return shown(view .. "offers/list/grid/offer0/buy") end, 10)
end
local function history_shows(sub)
    click(market .. "pages/inventory")
    frame()
    click(market .. "pages/history")
    wait_until(function() return shown(market .. "History/sub/" .. sub) end, 5)
    click(market .. "History/sub/" .. sub)
    return wait_until(function() return shown(market .. "History/list/grid/o0") end, 10)
end

steps.sign_in()

if role == "a" then
    local skins = "ui/menu/tabs/WSKINS_QD/"
    steps.open_weapon_skin(5, arctic)
    click(skins .. "buy")
    wait_until(function() return find(skins .. "use") end, 10)
    click("ui/menu/topbar/home_button")
    frame()
    open_market()
    local tile = market .. "Inventory/list/grid/s" .. arctic
    wait_until(function() return shown(tile) end, 5)
    click(tile)
    frame()
    click(market .. "InventoryPopup/grid/sell")
    frame()
    click("ui/dialogs/dialog_sell_item/frame/body/input")
    type_text("4")
    frame()
    click("ui/dialogs/dialog_sell_item/frame/body/sell")
    steps.answer_message()
    wait_until(function() return not shown(tile) end, 10)
    history_shows("on_sale")
    marks.set("a.listed")
    wait_until(function() return marks.has("b.bought") end, 200)
    -- The order still shows on sale here, but "b" has bought it: the withdrawal is refused and gives nothing back,
    -- now or after signing in again.
    click(market .. "History/list/grid/o0")
    frame()
    click(market .. "InventoryPopup/grid/revert")
    local said = steps.answer_message()
    assert(said == "This order was bought before it could be withdrawn.", "the late withdrawal says " .. tostring(said))
    click(market .. "pages/inventory")
    wait(1)
    assert(shown(market .. "Inventory/empty") and not shown(tile), "the sold skin came back to its seller")
    picture("late_withdrawal")
    click("ui/menu/topbar/home_button")
    frame()
    steps.sign_in_again()
    open_market()
    wait(1)
    assert(shown(market .. "Inventory/empty") and not shown(tile), "the sold skin is back after signing in again")
    history_shows("mine")
    assert(text(market .. "History/list/grid/o0/name") == "Assault Rifle: Arctic", "the finished order is "
        .. tostring(text(market .. "History/list/grid/o0/name")))
    wait_until(function() return text(market .. "balances/gold/amount") == "8" end, 5)  -- 20 - 15 for the skin + 3 for the sale
    picture("sold")
    marks.set("a.done")
elseif role == "b" then
    wait_until(function() return marks.has("a.listed") end, 200)
    open_market()
    open_offer()
    wait_until(function() return marks.has("c.viewing") end, 200)
    picture("offer")
    click(view .. "offers/list/grid/offer0/buy")
    wait_until(function() return not shown(view .. "offers/list/grid/offer0/buy") end, 10)
    local gold = text(view .. "balances/gold/amount")
    assert(gold == "16", "the gold after the purchase reads " .. tostring(gold))
    click("ui/menu/topbar/close_button")
    frame()
    click(market .. "pages/inventory")
    wait_until(function() return shown(market .. "Inventory/list/grid/s" .. arctic) end, 5)
    assert(history_shows("others"), "the bought order is not in the history")
    assert(text(market .. "History/list/grid/o0/name") == "Assault Rifle: Arctic", "the bought order is "
        .. tostring(text(market .. "History/list/grid/o0/name")))
    picture("bought")
    marks.set("b.bought")
    marks.set("b.done")
else
    wait_until(function() return marks.has("a.listed") end, 200)
    open_market()
    open_offer()
    marks.set("c.viewing")
    wait_until(function() return marks.has("b.bought") end, 200)
    click(view .. "offers/list/grid/offer0/buy")
    -- The backend answers that the offer is gone: the row stays without its button, and nothing is paid or given.
    wait_until(function() return not shown(view .. "offers/list/grid/offer0/buy") end, 10)
    wait(1)
    assert(shown(view .. "offers/list/grid/offer0"), "the refused offer's row went")
    local gold = text(view .. "balances/gold/amount")
    assert(gold == "20", "the refused purchase took gold: " .. tostring(gold))
    click("ui/menu/topbar/close_button")
    frame()
    click(market .. "pages/inventory")
    wait(1)
    assert(shown(market .. "Inventory/empty"), "the refused buyer holds a skin")
    picture("refused")
    marks.set("c.done")
end
