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

-- The own profile, from the card on the home tab.
click(home .. "/profile")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
assert(text(mine .. "/stats/kills") == "Kills: 0", text(mine .. "/stats/kills"))
assert(text(mine .. "/stats/kd") == "Kills per death: 1.00", text(mine .. "/stats/kd"))
assert(text(mine .. "/stats/winshare") == "0%", text(mine .. "/stats/winshare"))
assert(text(mine .. "/card/nickname/text") == own_name, text(mine .. "/card/nickname/text"))
screenshot("screenshots/profiles_own.png")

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

-- The top lists, from the profile's career button: the player's own row in both, which opens his own profile.
local top = "ui/menu/tabs/Top_menuQD"
click(home .. "/profile")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
click(mine .. "/card/career")
wait_until(function() return shown(top .. "/xp/rows/grid/row0") and shown(top .. "/rating/rows/grid/row0") end, 10)
assert(text(top .. "/xp/rows/grid/row0/place") == "1", text(top .. "/xp/rows/grid/row0/place"))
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
