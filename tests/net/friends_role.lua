-- One of two players on a velk-server who become friends. Each tells the other his name and id, and both wait on the
-- home tab, connected, while a third program sends each of them a friend request and an acceptance in another's
-- name; neither shows a request or a friend for them. Then both meet in one battle; once it has ended, "a" presses
-- "b"'s row in the score table of the end screen and asks him to be friends from the player popup. Back on the home
-- tab "b" finds the request on the requests tab of his friends and accepts it, and each then sees the other online
-- among his friends. Then "a" makes a room for friends and plays in it, and "b" sees his face on its row of the room
-- browser; last "b" ends the friendship, and "a", back from his battle, finds "b" no more among his friends.
-- Arguments: the role ("a" or "b"), a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local other = role == "a" and "b" or "a"
local marks = steps.marks(folder)
local friends = "ui/menu/tabs/Friends_menuQD"
local browser = "ui/menu/tabs/LOBBY_MENU_QD"

local function home()
    if find("ui/menu/topbar/home_button") then click("ui/menu/topbar/home_button") end
    wait_until(function() return find("ui/menu/tabs/home/play") end, 10)
    frame()
end
local function open_friends()
    home()
    click("ui/menu/topbar/burger_button")
    frame()
    click("ui/burger_popup/list/entries/friends")
    wait_until(function() return find(friends .. "/own/id") end, 10)
end
-- The rows of the tab shown, by name.
local function rows()
    local named = {}
    for _, item in ipairs(all("UIFriendsItem")) do
        local at = item.object.path
        if at:find(friends, 1, true) == 1 then named[text(at .. "/name")] = at end
    end
    return named
end
local function count(named)
    local n = 0
    for _ in pairs(named) do n = n + 1 end
    return n
end
-- Shows the tab until the row of `name` is there; switching tabs asks the backend again, at most every 15 s.
local function row_of(tab, name)
    local switched = wall()
    return wait_until(function()
        local found = rows()[name]
        if found then return found end
        if wall() - switched > 3 then
            click(friends .. "/tabs/tabs/" .. (tab == "first" and "second" or "first"))
            frame()
            click(friends .. "/tabs/tabs/" .. tab)
            switched = wall()
        end
    end, 90)
end

steps.sign_in()
local nick = text("ui/menu/tabs/home/profile/name")
open_friends()
marks.set(role .. ".nick", nick)
marks.set(role .. ".id", text(friends .. "/own/id"))
local other_nick = wait_until(function() return marks.read(other .. ".nick") end, 60)

-- Connected to the game server, on the home tab, while the forger sends.
home()
steps.open_play_online()
home()
marks.set(role .. ".ready")
wait_until(function() return marks.has("forged") end, 120)
wait(5)
assert(not find("ui/dialogs/push_invite"), "a forged request asked the player")
open_friends()
assert(count(rows()) == 0, "a forged message made a friend")
click(friends .. "/tabs/tabs/second")
wait(1)
assert(count(rows()) == 0, "a forged message made a request")
if role == "b" then screenshot(shots .. "/friends_requests_none.png") end

-- One battle for both; the second presses once the first plays in it.
home()
steps.open_play_online()
if role == "b" then wait_until(function() return marks.has("a.room") end, 120) end
click("ui/menu/tabs/PLAY_MENU_QD/modes/teams/start")
wait_until(function() return scene() == "HUDMob" and steps.own_pawn() end, 120)
marks.set(role .. ".room")
wait_until(steps.other_pawn, 120)
steps.end_battle()

if role == "a" then
    -- The other's row of the end screen's score table opens the player popup.
    local seen = ""
    local found, row = pcall(wait_until, function()
        seen = ""
        for _, tab_row in ipairs(all("TabRow")) do
            local at = tab_row.object.path
            seen = seen .. at .. "=" .. tostring(text(at .. "/name")) .. "; "
            if at:find("battle_ui/end_screens", 1, true) == 1 and text(at .. "/name") == other_nick then return at end
        end
    end, 30)
    assert(found, "no row of " .. other_nick .. " among " .. seen)
    click(row)
    wait_until(function() return find("battle_ui/UserPopup") end, 5)
    assert(text("battle_ui/UserPopup/name") == other_nick, "the popup names " .. tostring(text("battle_ui/UserPopup/name")))
    screenshot(shots .. "/friends_user_popup.png")
    click("battle_ui/UserPopup/friend")
    wait_until(function() return not find("battle_ui/UserPopup") end, 5)
    wait(2)
    marks.set("a.asked")
end
steps.leave_end_screens()

if role == "b" then
    wait_until(function() return marks.has("a.asked") end, 120)
    open_friends()
    local request = row_of("second", other_nick)
    assert(find(request .. "/apply"), "the request has no accept button")
    assert(text(friends .. "/tabs/tabs/second/label") == "Requests (1)", text(friends .. "/tabs/tabs/second/label"))
    screenshot(shots .. "/friends_request.png")
    click(request .. "/apply")
    wait(1)
    marks.set("b.accepted")
else
    wait_until(function() return marks.has("b.accepted") end, 180)
    open_friends()
end

-- Each sees the other among his friends, online.
local friend = row_of("first", other_nick)
assert(not find(friend .. "/apply"), "a friend's row offers to accept him")
wait_until(function() return find(friend .. "/face/online") end, 30)
screenshot(shots .. "/friends_online_" .. role .. ".png")
marks.set(role .. ".friends")
wait_until(function() return marks.has(other .. ".friends") end, 120)

-- A room for friends: "b" sees "a" in it.
home()
steps.open_play_online()
click("ui/menu/tabs/PLAY_MENU_QD/rooms")
wait_until(function() return find(browser) end, 10)
if role == "a" then
    click(browser .. "/create/make")
    wait_until(function() return find("ui/dialogs/new_server_dialog") end, 10)
    click("ui/dialogs/new_server_dialog/frame/body/create")
    wait_until(function() return scene() == "HUDMob" and steps.own_pawn() end, 120)
    marks.set("a.private")
    -- Ended by the other while playing: back on the home tab he is no friend any more.
    wait_until(function() return marks.has("b.deleted") end, 180)
    steps.end_battle()
    steps.leave_end_screens()
    open_friends()
    local switched = wall()
    wait_until(function()
        if not rows()[other_nick] then return true end
        if wall() - switched > 3 then
            click(friends .. "/tabs/tabs/second")
            frame()
            click(friends .. "/tabs/tabs/first")
            switched = wall()
        end
    end, 60)
else
    wait_until(function() return marks.has("a.private") end, 180)
    wait_until(function()
        for _, item in ipairs(all("RoomItem")) do
            local at = item.object.path
            if at:find(browser, 1, true) == 1 and find(at .. "/friends/friend") then return true end
        end
    end, 90)
    screenshot(shots .. "/friends_in_room.png")
    -- The friendship ends after a question.
    open_friends()
    local row = row_of("first", other_nick)
    click(row .. "/reject")
    wait_until(function() return find("ui/dialogs/dialog_confirm") end, 5)
    assert(text("ui/dialogs/dialog_confirm/frame/body/text") == "Remove " .. other_nick .. " from your friends?")
    screenshot(shots .. "/friends_delete.png")
    click("ui/dialogs/dialog_confirm/frame/body/yes")
    wait_until(function() return not find("ui/dialogs/dialog_confirm") and not rows()[other_nick] end, 10)
    marks.set("b.deleted")
end
marks.set(role .. ".end")
