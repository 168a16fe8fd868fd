-- The reward cards' video after a beginner's battle: once the chosen card is open, the video button comes with its
-- countdown; the publisher's simulated clip, watched to the end, turns the other cards over one by one, and leaving
-- pays every card once: the balances and the store's items show the battle's silver and every card's prize.
-- Pictures: screenshots/cards_video_*.png.
local steps = require "steps"
steps.sign_in()
local silver = "ui/menu/topbar/balances/silver/amount"
local gold = "ui/menu/topbar/balances/gold/amount"
local before = {silver = tonumber(text(silver)), gold = tonumber(text(gold))}

-- The items held, by name, as the store's items page counts them on its four pages.
local function held_items()
    local items = "ui/menu/tabs/items_menu/"
    steps.open_store("items")
    wait_until(function() return find(items .. "filters/page3") end, 2)
    local counts = {}
    for page = 0, 3 do
        click(items .. "filters/page" .. page)
        wait(0.3)
        for _, label in ipairs(all("Label")) do
            local tile = label.object.path:match("^(" .. items .. "products/list/grid/tile%d+/)name$")
            -- A tile of an item that nobody may buy yet shows no count.
            if tile then counts[text(tile .. "name")] = find(tile .. "count") and tonumber(text(tile .. "count")) or 0 end
        end
    end
    click("ui/menu/topbar/home_button")
    wait_until(function() return find("ui/menu/tabs/home/play") end, 2)
    return counts
end
local itemsBefore = held_items()
steps.start_battle("teams")
-- The whole clock, for a shorter battle offers its cards only by chance.
steps.play_out_battle()

local menu = "battle_ui/end_screens/EndBattleMenu_NEW/"
local pages = menu .. "frame/pages/"
local cards = pages .. "cards/"
wait_until(function() return find(menu .. "next") end, 20)
click(menu .. "next")
wait(0.5)
local earned = tonumber(text(pages .. "statistics/rows/silver/value"))
for _ = 1, 3 do
    click(menu .. "next")
    wait(0.5)
end
wait_until(function() return find(cards .. "choose") end, 10)
assert(not find(cards .. "video"), "the video is offered before the cards are open")
click(cards .. "row/card1/click")
frame()
click(menu .. "open")
wait_until(function() return find(cards .. "video") end, 5)
assert(find(cards .. "video/countdown"), "the video's offer shows no countdown")
wait(3)
screenshot("screenshots/cards_video_offer.png")
click(cards .. "video")
local clip = "battle_ui/video_clip/panel/"
wait_until(function() return find(clip) end, 5)
screenshot("screenshots/cards_video_clip.png")
wait_until(function() return not find(clip) end, 10)
wait(2)
for card = 0, 2 do
    assert(find(cards .. "row/card" .. card .. "/front"), "card " .. card .. " did not turn over after the video")
end
assert(not find(cards .. "video"), "the video is still offered after it was watched")
screenshot("screenshots/cards_video_open.png")
-- What the three faces promise in silver and gold.
local prizes = {Silver = 0, Gold = 0}
for card = 0, 2 do
    local face = cards .. "row/card" .. card .. "/front/"
    local name = text(face .. "name")
    prizes[name] = (prizes[name] or 0) + tonumber(text(face .. "count"))
end

click(menu .. "leave")
wait_until(function() return scene() == "MainMenu" and find(silver) end, 60)
wait(1)
assert(tonumber(text(silver)) == before.silver + earned + prizes.Silver, "the silver went from " .. before.silver ..
       " to " .. text(silver) .. " for " .. earned .. " earned and " .. prizes.Silver .. " on the cards")
assert(tonumber(text(gold)) == before.gold + prizes.Gold, "the gold went from " .. before.gold .. " to " ..
       text(gold) .. " for " .. prizes.Gold .. " on the cards")
-- The home tab greets a battle's return with its own video offer, which is closed here.
wait_until(function() return find("ui/dialogs/dialog_video/frame/close") end, 5)
click("ui/dialogs/dialog_video/frame/close")
wait(0.3)
local itemsAfter = held_items()
for name, count in pairs(prizes) do
    if name ~= "Silver" and name ~= "Gold" then
        assert(itemsBefore[name] and itemsAfter[name] == itemsBefore[name] + count, "the cards' " .. count .. " " ..
               name .. " came to " .. tostring(itemsAfter[name]) .. " from " .. tostring(itemsBefore[name]))
    end
end
