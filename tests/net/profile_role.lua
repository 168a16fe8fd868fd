-- One of two players on a velk-server. "a" signs in and waits; "b" opens the top lists from his profile's career
-- button, finds "a" by name in a row, and that row opens "a"'s profile with his name, statistics and presence. From
-- there "b" invites "a" into a squad, which is made for it; "a" accepts and joins that squad.
-- Arguments: the role ("a" or "b"), a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local home = "ui/menu/tabs/home/"
local mine = "ui/menu/tabs/MY_INFORMATION_QD/"
local other = "ui/menu/tabs/other_profileQD/"
local top = "ui/menu/tabs/Top_menuQD/xp/rows/grid/"

local marks = steps.marks(folder)
local function shown(path) return find(path) ~= nil end
local squad_code = home .. "squad_panel/header/code"
-- The chat connects once its window has opened.
local function connect_chat()
    click(home .. "chat_button")
    wait_until(function() return shown(home .. "chat/window/close") end, 10)
    wait(0.5)
    click(home .. "chat/window/close")
    wait_until(function() return not shown(home .. "chat/window") end, 5)
    wait(2)
end

steps.sign_in()
wait_until(function() return text(home .. "profile/name") ~= "" end, 10)
local name = text(home .. "profile/name")

if role == "a" then
    connect_chat()
    marks.set("a.in", name)
    wait_until(function() return shown("ui/dialogs/push_invite/frame/body/yes") end, 200)
    screenshot(shots .. "/profile_squad_invited.png")
    click("ui/dialogs/push_invite/frame/body/yes")
    wait_until(function() return shown(squad_code) end, 20)
    local code = wait_until(function() return marks.read("b.squad") end, 30)
    assert(text(squad_code) == "ID: " .. code, text(squad_code) .. " is not " .. code)
    marks.set("a.squad")
    wait_until(function() return marks.has("b.done") end, 200)
else
    connect_chat()
    wait_until(function() return marks.has("a.in") end, 200)
    local wanted = marks.read("a.in")
    assert(wanted ~= name, "both players are named " .. name)
    click(home .. "profile")
    wait_until(function() return shown(mine) and not shown(mine .. "loading") end, 10)
    click(mine .. "card/career")
    wait_until(function() return shown(top .. "row1") end, 10)
    screenshot(shots .. "/profile_top.png")
    local row
    for k = 0, 1 do
        if text(top .. "row" .. k .. "/name") == wanted then row = top .. "row" .. k end
    end
    assert(row, "the top list does not name " .. wanted)
    click(row)
    wait_until(function() return shown(other) and not shown(other .. "loading") end, 10)
    assert(text(other .. "card/name") == wanted, text(other .. "card/name"))
    assert(text(other .. "stats/battles") == "Battles: 0", text(other .. "stats/battles"))
    assert(not shown(mine), "the own profile shows over the other player's")
    wait(1)
    assert(not shown("ui/dialogs/dialog_message") and not shown("ui/menu/dialog_message"),
        "a message shows over the profile")
    assert(text(other .. "card/online") == "Online now", text(other .. "card/online"))
    screenshot(shots .. "/profile_other.png")
    -- The invitation makes the squad, sends it and goes back.
    click(other .. "card/invite_squad")
    wait_until(function() return not shown(other) end, 10)
    click("ui/menu/topbar/home_button")
    wait_until(function() return shown(squad_code) end, 10)
    marks.set("b.squad", text(squad_code):match("^ID: (%w+)$"))
    wait_until(function() return marks.has("a.squad") end, 120)
    marks.set("b.done")
end
