-- A clan's owner on a velk-server and his clan's war page. He tells his name; the test gives him the silver and the
-- level for a clan, and he founds one from the clan finder. The test then records a war of his clan against the
-- test's own clan, which his war page lists with both clans' ratings after it. With the war window open he sees the
-- countdown to its end and the start button, which refuses him without a squad of clan mates; with it closed he sees
-- the countdown to the next window and no button.
-- Arguments: a folder for the marks and one for the screenshots.
local steps = require "steps"
local folder, shots = ...
local marks = steps.marks(folder)
local tabs = "ui/menu/tabs/"
local finder = tabs .. "findclan_menu"
local mine = tabs .. "myclan_menu"
local war = mine .. "/pages/wars/war"
local message = "ui/dialogs/dialog_message"
local function shown(path) return find(path) ~= nil end

local function open_clans()
    steps.close_dialogs()
    if find("ui/menu/topbar/home_button") then click("ui/menu/topbar/home_button") end
    wait_until(function() return find("ui/menu/tabs/home/play") end, 10)
    frame()
    click("ui/menu/topbar/burger_button")
    frame()
    click("ui/burger_popup/list/entries/clans")
    wait_until(function() return shown(finder) or shown(mine) end, 10)
    wait(1)
end
local function type_into(path, typed)
    click(path)
    frame()
    type_text(typed)
    frame()
end
local function war_window(loop, battle)
    local profile = all("GameParamsScript")[1]
    profile.clanWarConfig = {teamMinCount = 3, warmupTime = 30, LoopMinutes = loop, BattleMinutes = battle}
    wait(1.5)  -- the page's clock looks again every second
end

steps.sign_in()
marks.set("a.nick", text("ui/menu/tabs/home/profile/name"))
wait_until(function() return marks.has("funded") end, 120)
steps.sign_in_again()
wait(2)
steps.close_dialogs()

open_clans()
assert(text(finder .. "/war/no_clan") == "Join a clan to fight in clan wars" and not find(finder .. "/war/on"), "the finder's war box")
screenshot(shots .. "/clanwar_finder.png")
click(finder .. "/side/create")
local dialog = "ui/dialogs/dialog_myclan/frame/body/"
wait_until(function() return shown(dialog .. "name") end, 5)
wait(0.5)
type_into(dialog .. "name", "Iron Wolves")
type_into(dialog .. "tag", "WLF")
click(dialog .. "create")
wait_until(function() return shown(mine .. "/card/players") and text(mine .. "/heading") == "Iron Wolves [WLF]" end, 20)
marks.set("a.clan", "WLF")

-- The war that the test records, on the history page.
wait_until(function() return marks.has("war.recorded") end, 120)
open_clans()
click(mine .. "/tabs/toggles/wars")
local row = mine .. "/pages/wars/list/window/rows/war0"
wait_until(function() return shown(row) end, 20)
wait(0.5)
marks.set("a.row", table.concat({text(row .. "/name1"), text(row .. "/score"), text(row .. "/name2"),
    text(row .. "/rating1"), text(row .. "/rating2")}, "|"))
assert(not shown(mine .. "/pages/wars/list/empty"), "the page says it has no war")

-- The window open: the countdown to its end and the start, which a player alone cannot use.
war_window(1, 1)
assert(shown(war .. "/on") and not shown(war .. "/off"), "the open window is not shown")
assert(text(war .. "/timer"):match("^0:00:%d%d$"), text(war .. "/timer"))
assert(shown(war .. "/on/start") and not shown(war .. "/on/blocked"), "the owner has no start button")
screenshot(shots .. "/clanwar_open.png")
click(war .. "/on/start")
wait_until(function() return shown(message) end, 5)
marks.set("a.refusal", text(message .. "/frame/body/text"))
wait(0.3)
screenshot(shots .. "/clanwar_refused.png")
click(message .. "/frame/body/yes")
frame()
-- The rules, from the box's info button.
click(war .. "/rules")
wait_until(function() return shown("ui/dialogs/dialog_clanwar/frame/body/ok") end, 5)
wait(0.5)
screenshot(shots .. "/clanwar_rules.png")
click("ui/dialogs/dialog_clanwar/frame/body/ok")
wait_until(function() return not shown("ui/dialogs/dialog_clanwar") end, 5)

-- Closed: the countdown to the next window, which opens at midnight with no loop.
war_window(0, 1)
wait_until(function()
    return shown(war .. "/off") and not shown(war .. "/on") and text(war .. "/timer"):match("^%d+:%d%d:%d%d$")
end, 5)
assert(not shown(war .. "/on/start"), "the start button shows in a closed window")
marks.set("a.closed", text(war .. "/timer"))
screenshot(shots .. "/clanwar_closed.png")
marks.set("a.end")
