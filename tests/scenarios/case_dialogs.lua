-- The boxes and the outfit case of the store's Cases page. A fresh account has no keys: the box's key button leads to
-- the key shop and opens nothing. Given three keys and one box (phase "open", which tests/apps/case_dialogs_test.cpp
-- prepares), the outfit case shows its prize at once; the legendary box, short of its three keys, leads to the key
-- shop again; the held box opens into three cards that turn over half a second apart; a second one opens for its key.
-- Pictures: screenshots/casedialog_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
steps.sign_in()
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local page = shop .. "Cases/cases_page/list/grid/"
local box = "ui/dialogs/dialog_box/frame/"
local case = "ui/dialogs/dialog_case/frame/"
local cards = "ui/dialogs/dialog_openbox/frame/body/"
local gift = "ui/dialogs/dialog_casegift/frame/"
local keyshop = "ui/dialogs/dialog_keyshop"

local picture = steps.pictures("screenshots/casedialog_")

local function open_cases()
    steps.open_store("cases")
    wait_until(function() return find(page .. "case129") end, 2)
    -- The boxes follow the collections' cases, below the fold.
    drag(shop .. "Cases/cases_page/list", 0, -1200)
    wait(1)
end

local function face_up(i) return find(cards .. "cards/card" .. i .. "/front") ~= nil end

open_cases()
assert(text(page .. "case129/name") == "Supply Box", "the box tile reads " .. tostring(text(page .. "case129/name")))

if phase ~= "open" then
    assert(find(page .. "case129/price/key"), "the box tile shows no key price")
    assert(text(page .. "case129/price/amount") == "1", "the box costs " .. tostring(text(page .. "case129/price/amount")))
    click(page .. "case129")
    frame()
    wait_until(function() return find(box .. "body/chances/list/box_chance_line4") end, 2)
    assert(text(box .. "title") == "Supply Box", "the box dialog is titled " .. tostring(text(box .. "title")))
    -- Weights 4, 3, 2, 1, 1 of 11, in their order.
    local shares = {"36%", "27%", "18%", "9%", "9%"}
    for i, share in ipairs(shares) do
        local line = box .. "body/chances/list/box_chance_line" .. (i - 1) .. "/"
        assert(text(line .. "chance") == share, "line " .. i .. " reads " .. tostring(text(line .. "chance")))
    end
    assert(text(box .. "body/chances/list/box_chance_line0/name") == "Silver", "the first line reads "
        .. tostring(text(box .. "body/chances/list/box_chance_line0/name")))
    assert(find(box .. "body/open") == nil, "an open button shows for a box that is not held")
    assert(text(box .. "body/open_keys/label") == "Open for 1", "the key button reads "
        .. tostring(text(box .. "body/open_keys/label")))
    wait(0.5)
    picture("box")
    click(box .. "body/open_keys")
    frame()
    assert(find(keyshop), "without keys the key button does not lead to the key shop")
    assert(find(cards) == nil, "a box opened without keys")
    return
end

-- The outfit case, for two of the three keys: its prize shows at once in the gift dialog.
click(page .. "case131")
frame()
wait_until(function() return find(case .. "body/open_keys") end, 2)
assert(text(case .. "title") == "Outfit Case", "the case dialog is titled " .. tostring(text(case .. "title")))
picture("case")
click(case .. "body/open_keys")
wait_until(function() return find(gift) end, 5)
assert(find(case) == nil, "the case dialog stays open under its prize")
assert(text(gift .. "title") == "You got an outfit", "the gift reads " .. tostring(text(gift .. "title")))
assert(text(gift .. "body/name") ~= "", "the gift names nothing")
print("outfit: " .. text(gift .. "body/name"))
wait(0.5)
picture("casegift")
click(gift .. "body/ok")
frame()
assert(find(gift) == nil, "the gift dialog stays open")

-- The legendary box takes three keys, more than the one left: the key shop, and nothing is opened.
click(page .. "case130")
frame()
wait_until(function() return find(box .. "body/open_keys") end, 2)
assert(text(box .. "body/open_keys/label") == "Open for 3", "the legendary box reads "
    .. tostring(text(box .. "body/open_keys/label")))
click(box .. "body/open_keys")
frame()
assert(find(keyshop), "short of keys the key button does not lead to the key shop")
assert(find(cards) == nil, "a box opened short of its keys")
click(keyshop .. "/frame/close")
frame()
click(box .. "close")
frame()

-- The held box opens from the holdings; its three cards turn over at 0.5, 1.0 and 1.5 seconds.
assert(text(page .. "case129/count") == "You hold: 1", "the tile reads " .. tostring(text(page .. "case129/count")))
click(page .. "case129")
frame()
wait_until(function() return find(box .. "body/open") end, 2)
picture("box_held")
click(box .. "body/open")
wait_until(function() return find(cards) end, 5)
wait(0.3)
assert(not face_up(0), "a card turned before half a second")
picture("openbox_start")
wait_until(function() return face_up(0) end, 1)
assert(not face_up(1), "the second card turned with the first")
wait(0.3)
picture("openbox_mid")
wait_until(function() return face_up(1) end, 1)
assert(not face_up(2), "the third card turned with the second")
wait_until(function() return face_up(2) end, 1)
assert(find(cards .. "done") == nil, "the button shows before the last card is up")
wait_until(function() return find(cards .. "done") end, 1)
for i = 0, 2 do
    local name = text(cards .. "cards/card" .. i .. "/front/name")
    assert(name and name ~= "", "card " .. i .. " names no prize")
    print("box prize " .. i .. ": " .. name .. " " .. tostring(text(cards .. "cards/card" .. i .. "/front/count")))
end
picture("openbox")
click(cards .. "done")
frame()
assert(find(cards) == nil, "the cards stay open")

-- A second box, for its key.
click(page .. "case129")
frame()
wait_until(function() return find(box .. "body/open_keys") end, 2)
click(box .. "body/open_keys")
wait_until(function() return find(cards .. "done") end, 5)
click(cards .. "done")
frame()
