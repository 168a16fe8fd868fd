-- A beginner's whole battle, from the teams tile to the home tab: the battle's clock runs out, the result banner
-- plays, the end-of-battle menu walks its five pages, a reward card is picked and opened, and leaving comes back to
-- the home tab with the experience, the silver and the card's prize paid. Pictures: screenshots/result_*.png where it runs.
local steps = require "steps"
steps.sign_in()
local silver = "ui/menu/topbar/balances/silver/amount"
local silverBefore = tonumber(text(silver))
steps.start_battle("teams")
-- The clock runs out, all of it: a shorter battle offers its cards only by chance.
steps.play_out_battle()

local ui = "battle_ui/end_screens/"
wait_until(function() return find(ui .. "EndScreen") end, 10)
screenshot("screenshots/result_banner.png")
local menu = ui .. "EndBattleMenu_NEW/"
local pages = menu .. "frame/pages/"
wait_until(function() return find(menu) end, 10)
local title = text(pages .. "scores/title")
assert(title == "Victory" or title == "Defeat" or title == "Draw", "the result reads " .. tostring(title))
-- The scores page holds the battle's final table: a row for each player, under each team's final score.
local board = pages .. "scores/board/team/"
local rows = 0
for _, row in ipairs(all("TabRow")) do
    if row.object.path:sub(1, #board) == board then rows = rows + 1 end
end
assert(rows >= 2, "the scores page lists " .. rows .. " players")
assert(text(board .. "red/head/score") ~= nil and text(board .. "red/head/score") ~= "", "no final score of the red team")

local picture = steps.pictures("screenshots/result_")

wait(0.5)
picture("scores")
local levelText
for _, page in ipairs({"statistics", "level", "experience"}) do
    click(menu .. "next")
    wait(3.5)
    assert(find(pages .. page), "next did not turn to the " .. page)
    if page == "level" then
        levelText = text(pages .. "level/bar/gathered")
        -- Each item that the next levels unlock shows its own picture.
        local items, drawn = pages .. "level/items/", 0
        for _, picture in ipairs(all("UiTexture")) do
            if picture.object.path:sub(1, #items) == items then drawn = drawn + 1 end
        end
        assert(drawn > 0, "the level page shows no pictures of the items that it unlocks")
    end
    picture(page)
end
click(menu .. "next")
wait_until(function() return find(pages .. "cards/choose") or find(pages .. "cards/unavailable") end, 10)
local prizes = find(pages .. "cards/choose") ~= nil
if prizes then
    click(pages .. "cards/row/card1/click")
    frame()
    click(menu .. "open")
    wait(1)
    assert(find(pages .. "cards/row/card1/front"), "the chosen card did not turn over")
    assert(not find(pages .. "cards/row/card0/front"), "a card that was not chosen turned over")
end
assert(find(menu .. "leave") and not find(menu .. "open"), "the last page does not offer to leave")
picture("cards")

click(menu .. "leave")
wait_until(function() return scene() == "MainMenu" and find(silver) end, 60)
wait(1)
local silverAfter = tonumber(text(silver))
assert(silverAfter and silverBefore and silverAfter > silverBefore,
    "the silver did not grow: " .. tostring(silverBefore) .. " to " .. tostring(silverAfter))
screenshot("screenshots/result_home.png")
-- The level page said what the home tab shows after the battle: "Experience: GAIN (GATHERED/NEEDED)".
local home = text("ui/menu/tabs/home/profile/level/amount")
assert(levelText and levelText:find("(" .. home .. ")", 1, true),
    "the level page read " .. tostring(levelText) .. " and the home tab " .. tostring(home))
