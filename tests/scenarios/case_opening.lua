-- A case opened from a fresh account: the store's Cases page, the first collection's case with its contents and chances,
-- bought for its silver; the strip of up to 30 skins runs past the pointer, stops on the prize, where its skip button
-- goes, and half a second later the weapon view shows it; a second case's strip is skipped. After a restart the silver
-- is still what the backend holds. Pictures:
-- screenshots/cases_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
steps.sign_in()
local home = "ui/menu/tabs/home/"
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local page = shop .. "Cases/cases_page/list/grid/"

local screen = "ui/menu/tabs/CaseMenuQD/"
local strip = screen .. "roulette/window/spin/"
local view = "ui/menu/tabs/ViewWeaponMenu/"
local vanguard = 114
local silver = "ui/menu/topbar/balances/silver/amount"

if phase == "check" then
    wait_until(function() return find(home .. "menu_buttons/shop") end, 5)
    assert(text(silver) == "300", "after the restart the silver reads " .. tostring(text(silver)))
    return
end

local picture = steps.pictures("screenshots/cases_")

steps.open_store("cases")
wait_until(function() return find(page .. "case" .. vanguard) end, 2)
assert(text(page .. "case" .. vanguard .. "/name") == "Vanguard Case", "the tile reads "
    .. tostring(text(page .. "case" .. vanguard .. "/name")))
assert(text(page .. "case" .. vanguard .. "/price/amount") == "350", "the price reads "
    .. tostring(text(page .. "case" .. vanguard .. "/price/amount")))
wait(0.5)
picture("page")

click(page .. "case" .. vanguard)
frame()
wait_until(function() return find(screen .. "contents/list/grid/s85") end, 2)
assert(text(screen .. "title") == "Vanguard Case", "the screen is titled " .. tostring(text(screen .. "title")))
-- Rarest first: the legendary skin leads, the standard one closes the list; the gold case's mythic skin is absent.
assert(find(screen .. "contents/list/grid/s86") == nil, "the silver case lists the gold case's mythic skin")
local chances = text(screen .. "side/chances")
assert(chances:find("legendary 2%%"), "the chances read " .. chances)
assert(find(screen .. "side/open") == nil, "an open button shows for a case that is not held")
assert(text(screen .. "side/buy_silver/price/amount") == "350", "the pay button reads "
    .. tostring(text(screen .. "side/buy_silver/price/amount")))
wait(0.5)
picture("contents")

click(screen .. "side/buy_silver")
wait_until(function() return find(strip .. "case_strip_tile0") end, 5)
assert(text(screen .. "balances/silver/amount") == "650", "the silver after paying reads "
    .. tostring(text(screen .. "balances/silver/amount")))
local tiles = 0
while find(strip .. "case_strip_tile" .. tiles) do tiles = tiles + 1 end
assert(tiles >= 27 and tiles <= 30, "the strip holds " .. tiles .. " tiles")
wait(1)
assert(find(screen .. "roulette/skip"), "the skip button is gone while the strip runs")
assert(find(screen .. "side/craft") == nil, "the way to crafting shows while the strip runs")
picture("spin")

-- The strip stops on the prize and names it; the weapon view follows half a second later.
wait_until(function() return text(screen .. "roulette/prize") ~= "" end, 20)
local prize = text(screen .. "roulette/prize")
assert(find(screen .. "roulette/skip") == nil, "the skip button still shows on the stopped strip")
picture("stopped")
frame()
assert(find(view) == nil, "the weapon view came at once")
wait_until(function() return find(view) end, 1)
print("case prize: " .. prize)
assert(text(view .. "full_name"):find(prize, 1, true), "the view shows " .. tostring(text(view .. "full_name"))
    .. " for the prize " .. prize)
-- Every prize of the case is of its collection, named under the rarity with no picture beside it.
assert(text(view .. "collection/label") == "Vanguard collection", "the collection reads " .. tostring(text(view .. "collection/label")))
assert(not find(view .. "collection/icon"), "a stray picture stands beside the collection")
wait(0.5)
picture("prize")
-- "Put on" dresses the prize's weapon in it, and a message says so once the backend has taken it; a prize for a
-- weapon that a fresh player does not hold (only the pistol and the rifle) offers no button that would do nothing.
local weapon, skin = text(view .. "full_name"):match('^(.-) "(.-)"')
if weapon == "Pistol" or weapon == "Assault Rifle" then
    assert(find(view .. "actions/apply"), "the prize has no Put on button")
    click(view .. "actions/apply")
    local message = "ui/dialogs/dialog_message/frame/body/"
    wait_until(function() return find(message .. "yes") end, 5)
    picture("put_on")
    local said = steps.answer_message()
    assert(said == weapon .. " wears the " .. skin .. " skin now.", "Put on says " .. said)
else
    assert(not find(view .. "actions/apply"), "the " .. weapon .. ", not held, offers Put on")
end

-- A second case, whose strip is skipped at once: the prize shows without waiting for the stop.
steps.open_store("cases")
wait_until(function() return find(page .. "case" .. vanguard) end, 2)
click(page .. "case" .. vanguard)
frame()
wait_until(function() return find(screen .. "side/buy_silver") end, 2)
click(screen .. "side/buy_silver")
wait_until(function() return find(strip .. "case_strip_tile0") end, 5)
click(screen .. "roulette/skip")
frame()
assert(find(view), "the skip button did not show the prize")
assert(text(view .. "balances/silver/amount") == "300", "the silver after two cases reads "
    .. tostring(text(view .. "balances/silver/amount")))

-- A third case costs more than the 300 silver left: the shortfall names the 50 missing and leads to the store's silver
-- page; nothing is taken.
steps.open_store("cases")
wait_until(function() return find(page .. "case" .. vanguard) end, 2)
click(page .. "case" .. vanguard)
frame()
wait_until(function() return find(screen .. "side/buy_silver") end, 2)
click(screen .. "side/buy_silver")
local short = "ui/dialogs/dialog_notenoughmoney/frame/body/"
wait_until(function() return find(short .. "yes") end, 2)
assert(text(short .. "text") == "You need 50 more silver.", "the shortfall reads " .. tostring(text(short .. "text")))
assert(find(strip .. "case_strip_tile0") == nil, "a case too dear for the silver left opened")
assert(text(screen .. "balances/silver/amount") == "300", "the refused case took silver: "
    .. tostring(text(screen .. "balances/silver/amount")))
click(short .. "yes")
wait_until(function() return find(shop .. "Silver") end, 2)
