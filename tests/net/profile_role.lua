-- One of two players on a velk-server. "a" signs in and waits; "b" opens the top lists from his profile's career
-- button, finds "a" by name in a row, and that row opens "a"'s profile with his name, statistics and presence; the
-- profile offers no squad invitation.
-- Arguments: the role ("a" or "b"), a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local home = "ui/menu/tabs/home/"
local mine = "ui/menu/tabs/MY_INFORMATION_QD/"
local other = "ui/menu/tabs/other_profileQD/"
local top = "ui/menu/tabs/Top_menuQD/xp/rows/grid/"

local marks = steps.marks(folder)
local function shown(path) return find(path) ~= nil end
-- The chat, which carries presence, connects once its window has opened.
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
    assert(not shown(other .. "card/invite_squad"), "the profile offers a squad invitation")
    marks.set("b.done")
end
