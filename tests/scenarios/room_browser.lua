-- The room browser: reached from the play menu, it lists no private room at first, and its dialog makes one with a
-- password.
local steps = require "steps"
steps.sign_in()

click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
click("ui/menu/tabs/PLAY_MENU_QD/rooms")
wait_until(function() return find("ui/menu/tabs/LOBBY_MENU_QD") end, 2)
assert(text("ui/menu/tabs/LOBBY_MENU_QD/list/empty") == "No private rooms yet: rooms that friends make show up here.")
assert(text("ui/menu/tabs/LOBBY_MENU_QD/create/find/text") == "Search rooms")
click("ui/menu/tabs/LOBBY_MENU_QD/create/find")
type_text("friends")
frame()
screenshot("screenshots/room_browser.png")
click("ui/menu/tabs/LOBBY_MENU_QD/create/make")
wait_until(function() return find("ui/dialogs/new_server_dialog") end, 2)
-- Every game type that is played online is offered, each with a map of its own: the arrows go round them all.
local body = "ui/dialogs/new_server_dialog/frame/body/"
local offered, first = {}, text(body .. "gametype/value")
repeat
    local mode = text(body .. "gametype/value")
    assert(text(body .. "map/value") ~= "", mode .. " is offered without a map")
    table.insert(offered, mode)
    click(body .. "gametype/right")
    frame()
until text(body .. "gametype/value") == first or #offered > 20
print("offered: " .. table.concat(offered, ", "))
assert(first == "Deathmatch", "the dialog opens on " .. first)
local online = {"Deathmatch", "Teams", "Survival", "Capture the Flag", "Domination", "Bomb", "Gun Game", "Knives",
                "Snipers", "Bunny Hop", "Random Weapons", "Duel", "Battle Royale"}
assert(table.concat(offered, ", ") == table.concat(online, ", "), "the dialog offers " .. #offered .. " game types")
click("ui/dialogs/new_server_dialog/frame/body/private")
click("ui/dialogs/new_server_dialog/frame/body/password_row/password")
type_text("hunter2")
frame()
screenshot("screenshots/new_server_dialog.png")
click("ui/dialogs/new_server_dialog/frame/body/create")
wait_until(function() return find("ui/dialogs/popup_online") end, 2)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
