-- One of two players on a velk-server who meet in a room. In the flow "private", "a" makes a private room with a
-- password in the room browser and plays in it; "b" first gives up a quick match under its wait popup, then finds
-- the room in his browser, is refused with a wrong password and joins with the right one. In the flow "tile" both
-- press the same mode's tile, and matchmaking brings them into one battle. Each then sees the other's pawn.
-- Arguments: the role ("a" or "b"), the flow, a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, flow, folder, shots = ...
local password = "hunter2"
local browser = "ui/menu/tabs/LOBBY_MENU_QD"

local marks = steps.marks(folder)

local function listed_row()
    for _, row in ipairs(all("RoomItem")) do
        if row.object.path:find(browser, 1, true) == 1 then return row.object.path end
    end
end
local function other_pawn()
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.type ~= 0 and not pawn.bot then return pawn end
    end
end
local function in_battle()
    local battle = scene() == "HUDMob" and steps.battle()
    return battle and not battle.isLoadingWorldChanges and steps.own_pawn()
end
local function type_password(typed)
    wait_until(function() return find("ui/dialogs/password_dialog") end, 10)
    click("ui/dialogs/password_dialog/frame/body/input")
    type_text(typed)
    frame()
    click("ui/dialogs/password_dialog/frame/body/join")
end

steps.sign_in()
steps.open_play_online()
if role == "b" and flow == "private" then
    -- A quick match given up under its wait popup ends in no room, even when the server answers the join later.
    click("ui/menu/tabs/PLAY_MENU_QD/quick")
    wait_until(function() return find("ui/dialogs/popup_online/frame/body/cancel") end, 10)
    click("ui/dialogs/popup_online/frame/body/cancel")
    wait(5)
    assert(scene() == "MainMenu" and not find("ui/dialogs/popup_online"), "the cancelled match went on")
end
if flow == "tile" then
    -- The second asks once the first plays in his room, so that the backend sends him there.
    if role == "b" then wait_until(function() return marks.has("a.room") end, 120) end
    click("ui/menu/tabs/PLAY_MENU_QD/modes/teams/start")
    wait_until(in_battle, 120)
    assert(steps.battle().gameType == 4, "the teams tile plays game type " .. steps.battle().gameType)
    marks.set(role .. ".room")
    wait_until(other_pawn, 120)
    marks.set(role .. ".done")
    wait_until(function() return marks.has((role == "a" and "b" or "a") .. ".done") end, 60)
    return
end

click("ui/menu/tabs/PLAY_MENU_QD/rooms")
wait_until(function() return find(browser) end, 10)

if role == "a" then
    click(browser .. "/create/make")
    wait_until(function() return find("ui/dialogs/new_server_dialog") end, 10)
    click("ui/dialogs/new_server_dialog/frame/body/private")
    click("ui/dialogs/new_server_dialog/frame/body/password_row/password")
    type_text(password)
    frame()
    click("ui/dialogs/new_server_dialog/frame/body/create")
    wait_until(in_battle, 120)
    marks.set("a.room")
    wait_until(other_pawn, 120)
    screenshot(shots .. "/private_room_a.png")
    marks.set("a.done")
    wait_until(function() return marks.has("b.done") end, 60)
else
    wait_until(function() return marks.has("a.room") end, 120)
    -- The browser takes the new room from the list that the server sends.
    local row = wait_until(listed_row, 60)
    assert(find(row .. "/lock"), "the room's lock does not show")
    -- The row names the room's game type and its map: the dialog's first of each.
    assert(text(row .. "/mode") == "Deathmatch \u{b7} Dockyard", "the room's row reads " .. tostring(text(row .. "/mode")))
    screenshot(shots .. "/private_room_browser.png")
    click(row)
    type_password("Hunter2")  -- letter case counts
    wait_until(function() return find("ui/dialogs/dialog_message") end, 10)
    assert(text("ui/dialogs/dialog_message/frame/body/text") == "That password is wrong.")
    click("ui/dialogs/dialog_message/frame/body/yes")
    wait(2)
    assert(scene() == "MainMenu", "a wrong password let the player in")
    click(listed_row())
    type_password(password)
    wait_until(in_battle, 120)
    wait_until(other_pawn, 60)
    marks.set("b.done")
    wait_until(function() return marks.has("a.done") end, 60)
end
