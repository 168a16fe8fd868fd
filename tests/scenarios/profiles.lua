-- The profiles, the top lists and the news, from the home tab: the own profile from the card, with the statistics of
-- the backend and the avatars; the top lists, where the own row opens the own profile; the news, whose badge lights
-- for an item newer than the newest one seen, and goes once they are read.
local steps = require "steps"
local function shown(path) return find(path) ~= nil end
local home = "ui/menu/tabs/home"
local mine = "ui/menu/tabs/MY_INFORMATION_QD"
local name_dialog = "ui/dialogs/dialog_name"
local avatars = "ui/menu/dialog_avatars"

-- The news seen last are older than the backend's newest item.
pref("news_dialog:dt", "2026-12-01 09:00:00")
steps.sign_in()
wait_until(function() return shown(home .. "/profile") end, 5)
wait(1)
if shown(name_dialog) then
    type_text("Profiler")
    frame()
    click(name_dialog .. "/frame/body/apply")
    wait_until(function() return not shown(name_dialog) end, 5)
end
local own_name = text(home .. "/profile/name")

-- The level badge of the home tab's card tells in a tooltip how much experience the next level still needs.
wait(0.5)
local badge = rect(home .. "/profile/level")
point(badge.x + badge.width / 2, badge.y + badge.height / 2)
wait_until(function() return shown("ui/tooltip") end, 5)
assert(text("ui/tooltip/text"):match("^1\n  %(%d+ XP to the next level%)$"), text("ui/tooltip/text"))
screenshot("screenshots/profiles_level_tooltip.png")
point(8, 700)
wait_until(function() return not shown("ui/tooltip") end, 5)

-- The own profile, from the card on the home tab; its level badge passes the click on to the card.
click(home .. "/profile/level")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
assert(text(mine .. "/stats/kills") == "Kills: 0", text(mine .. "/stats/kills"))
assert(text(mine .. "/stats/kd") == "Kills per death: 1.00", text(mine .. "/stats/kd"))
assert(text(mine .. "/stats/winshare") == "0%", text(mine .. "/stats/winshare"))
assert(text(mine .. "/card/nickname/text") == own_name, text(mine .. "/card/nickname/text"))
screenshot("screenshots/profiles_own.png")

-- The summary: the same figures in short, where no deaths make the ratio 0.
click(mine .. "/card/summary")
local stats = "ui/menu/dialog_stats/frame/body/"
wait_until(function() return shown(stats .. "name") end, 5)
assert(text(stats .. "name") == own_name, text(stats .. "name"))
assert(text(stats .. "kills/value") == "0" and text(stats .. "ratio/value") == "0.00", text(stats .. "ratio/value"))
assert(text(stats .. "id"):match("^ID: %d+$"), text(stats .. "id"))
screenshot("screenshots/profiles_stats.png")
click("ui/menu/dialog_stats/frame/close")
wait_until(function() return not shown("ui/menu/dialog_stats") end, 5)

-- The avatars: the worn one is marked; those of character skins that the player does not own are locked and cannot
-- be chosen.
click(mine .. "/card/change_avatar")
wait_until(function() return shown(avatars) end, 5)
wait(0.5)
local grid = avatars .. "/frame/body/list/grid/"
assert(shown(grid .. "avatar0/current"), "the worn avatar is not marked")
assert(shown(grid .. "avatar3/lock"), "the scout's avatar is not locked")
screenshot("screenshots/profiles_avatars.png")
click(grid .. "avatar3")
frame()
assert(not shown(grid .. "avatar3/current"), "a locked avatar was chosen")
assert(shown(grid .. "avatar0/current"))
click(avatars .. "/frame/body/apply")
wait_until(function() return not shown(avatars) end, 5)

-- The titles that the player owns, in the list under the title; a row puts its title on the profile.
click(mine .. "/card/change_title")
wait_until(function() return shown(mine .. "/titles/list/grid/title24") end, 5)
click(mine .. "/titles/outside")
frame()
assert(not shown(mine .. "/titles"), "a click beside the title list leaves it open")
click(mine .. "/card/change_title")
wait_until(function() return shown(mine .. "/titles/list/grid/title24") end, 5)
screenshot("screenshots/profiles_titles.png")
click(mine .. "/titles/list/grid/title24")
frame()
assert(not shown(mine .. "/titles"), "the title list stays open")
assert(text(mine .. "/card/title") == "Rookie", text(mine .. "/card/title"))
click("ui/menu/topbar/close_button")
wait_until(function() return shown(home) end, 5)
wait(1)
click(home .. "/profile")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
assert(text(mine .. "/card/title") ~= "", "no title")
screenshot("screenshots/profiles_own_avatar.png")
click("ui/menu/topbar/close_button")
wait_until(function() return shown(home) end, 5)

-- The top lists, from the profile's career button: the player's own row in both, which opens his own profile, and
-- the clans.
local top = "ui/menu/tabs/Top_menuQD"
click(home .. "/profile")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
click(mine .. "/card/career")
wait_until(function() return shown(top .. "/xp/rows/grid/row0") and shown(top .. "/rating/rows/grid/row0") end, 10)
assert(text(top .. "/xp/rows/grid/row0/place") == "1", text(top .. "/xp/rows/grid/row0/place"))
-- Resting on a row tells the player's kills.
local row = rect(top .. "/rating/rows/grid/row0")
point(row.x + row.width / 2, row.y + row.height / 2)
wait_until(function() return shown("ui/tooltip") end, 5)
assert(text("ui/tooltip/text") == "Kills: 0", text("ui/tooltip/text"))
assert(not shown(top .. "/rating/reset"), "a reset time shows that the backend never named")
-- The clans' list beside them asks for every clan; there is none yet.
wait_until(function() return shown(top .. "/clans/none") end, 10)
screenshot("screenshots/profiles_top.png")
click(top .. "/xp/rows/grid/row0")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
assert(not shown("ui/menu/tabs/other_profileQD"))
click("ui/menu/topbar/home_button")
wait_until(function() return shown(home) end, 5)

-- The news: the badge is lit, and the tab lists the items newest first, the big one first; once read, the badge goes.
local news = "ui/menu/tabs/NEWS_QD"
assert(shown(home .. "/menu_buttons/news/badge/dot"), "the news badge is not lit")
screenshot("screenshots/profiles_news_badge.png")
click(home .. "/menu_buttons/news")
wait_until(function() return shown(news .. "/list/rows/grid/item0") end, 5)
-- The pictures come from the backend; the last item has none, and shows no frame for one.
wait_until(function()
    return shown(news .. "/list/rows/grid/item0/picture/image") and shown(news .. "/list/rows/grid/item1/picture/image")
end, 10)
assert(not shown(news .. "/list/rows/grid/item2/picture"), "an item without a picture shows its frame")
assert(text(news .. "/list/rows/grid/item0/text") == "Winter season\nThe snow base is open for battles",
    text(news .. "/list/rows/grid/item0/text"))
screenshot("screenshots/profiles_news.png")
click(news .. "/list/rows/grid/item1")
frame()
click("ui/menu/topbar/close_button")
wait_until(function() return shown(home) end, 5)
assert(not shown(home .. "/menu_buttons/news/badge/dot"), "the news badge stays lit")

-- The rating career, from the burger: a card for every rank, none to take at a rating of 0.
local career = "ui/menu/tabs/career_menu"
click("ui/menu/topbar/burger_button")
frame()
click("ui/burger_popup/list/entries/rating")
wait_until(function() return shown(career .. "/cards/row/grid/card9") end, 5)
assert(text(career .. "/cards/row/grid/card0/rating") == "101", text(career .. "/cards/row/grid/card0/rating"))
assert(text(career .. "/cards/row/grid/card0/name") == "Recruit", text(career .. "/cards/row/grid/card0/name"))
assert(text(career .. "/cards/row/grid/card0/reward/amount") == "200")
for k = 0, 9 do assert(not shown(career .. "/cards/row/grid/card" .. k .. "/take"), "card " .. k .. " may be taken") end
wait(0.5)
screenshot("screenshots/profiles_career.png")
-- Scrolled away, the row springs back to the card of the player's rank when the tab opens again.
local row_rect = rect(career .. "/cards/row")
local function card0_inside()
    local card = rect(career .. "/cards/row/grid/card0")
    return card.x >= row_rect.x - 1 and card.x + card.width <= row_rect.x + row_rect.width + 1
end
drag(career .. "/cards/row/grid/card2", -700, 0)
wait(1)
assert(not card0_inside(), "the row did not scroll")
click("ui/menu/topbar/close_button")
wait_until(function() return not shown(career) end, 5)
click("ui/menu/topbar/burger_button")
frame()
click("ui/burger_popup/list/entries/rating")
wait_until(function() return shown(career) and card0_inside() end, 5)
