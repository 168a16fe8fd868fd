-- The mission tab: the play menu's Missions button opens it on the first mission that has no score, with its goal,
-- stars and what a win pays; the arrows page round the list; a mission whose turn has not come is locked, and the
-- lock's button opens it for silver through the backend, after which the tab shows it open. Pictures:
-- shots/missions_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()

click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
click("ui/menu/tabs/PLAY_MENU_QD/missions")
local tab = "ui/menu/tabs/MISSIONS_QD/"
wait_until(function() return find(tab .. "card") end, 2)

local function picture(name)
    frame()
    screenshot("shots/missions_" .. name .. ".png")
    window_size(1920, 1080)
    frame()
    screenshot("shots/missions_" .. name .. "_1080.png")
    window_size(1280, 720)
    frame()
end

local info = tab .. "card/info/"
local lock = tab .. "card/preview/lock"
local function shows(title, goal)
    assert(text(info .. "title") == title, "the tab shows " .. tostring(text(info .. "title")))
    assert(text(info .. "goal/text") == goal, "the goal reads " .. tostring(text(info .. "goal/text")))
end

shows("Dockyard Cleanup", "Kill 10 monsters")
assert(not find(lock), "the first mission is open")
assert(text(info .. "rewards/silver/amount") == "300")
assert(find(info .. "rewards/items/reward0"), "the first mission pays a first aid kit")
picture("first")

click(tab .. "right")
frame()
shows("Oasis Stand", "Hold out for 60 seconds ")
assert(find(lock), "the second mission waits for the first")
picture("locked")

-- The third pays no items: those of the second do not stay.
click(tab .. "right")
frame()
shows("Snowbase Breakout", "Reach the exit")
assert(find(info .. "rewards/silver/amount") and not find(info .. "rewards/items/reward0"), "old rewards stay")

-- Round the list both ways.
click(tab .. "right")
click(tab .. "left")
click(tab .. "left")
click(tab .. "left")
frame()
shows("Dockyard Cleanup", "Kill 10 monsters")
click(tab .. "left")
frame()
shows("Last Way Out", "Reach the exit before the time runs out")
click(tab .. "right")
click(tab .. "right")
frame()

-- The new player's 1000 silver opens the second mission.
local silver = tab .. "balances/silver/amount"
shows("Oasis Stand", "Hold out for 60 seconds ")
click(lock .. "/unlock")
local dialog = "ui/dialogs/dialog_unlock_mission/"
wait_until(function() return find(dialog .. "frame") end, 2)
assert(text(dialog .. "frame/body/unlock/price/amount") == "1000")
picture("unlock")
click(dialog .. "frame/body/unlock")
wait_until(function() return not find(lock) end, 5)
assert(not find("ui/dialogs/dialog_unlock_mission"), "the dialog stays")
shows("Oasis Stand", "Hold out for 60 seconds ")
wait_until(function() return text(silver) == "0" end, 5)
picture("opened")

-- The missions list: ten tiles, one per mission, each opening the play dialog on its mission.
click(tab .. "list")
local list = "ui/menu/tabs/MISSIONS_LIST_QD/slots/grid/"
wait_until(function() return find(list .. "slot9") end, 2)
assert(find(list .. "slot7/button") and not find(list .. "slot8/button"), "eight missions fill eight tiles")
assert(text(list .. "slot0/label") == "Dockyard Cleanup")
assert(not find(list .. "slot1/lock") and find(list .. "slot2/lock"), "the opened second mission is still locked")
picture("list")
local play = "ui/dialogs/dialog_mission_play/frame/"
click(list .. "slot1/button")
wait_until(function() return find(play .. "body") end, 2)
assert(text(play .. "title") == "Oasis Stand")
assert(text(play .. "body/goal") == "Hold out for 60 seconds ")
assert(text(play .. "body/silver/amount") == "400")
assert(find(play .. "body/rewards/reward0"), "the second mission pays a grenade")
picture("play")
click("ui/dialogs/dialog_mission_play/frame/close")
wait_until(function() return not find(play .. "body") end, 2)
-- A mission without items shows none, not those of the mission before.
click(list .. "slot2/button")
wait_until(function() return find(play .. "body") end, 2)
assert(text(play .. "title") == "Snowbase Breakout")
assert(not find(play .. "body/rewards/reward0"), "the second mission's grenade stayed")
