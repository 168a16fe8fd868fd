-- The room browser: reached from the play menu, it lists no private room at first, and makes one with a password.
local steps = require "steps"
steps.sign_in()

click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
click("ui/menu/tabs/PLAY_MENU_QD/rooms")
wait_until(function() return find("ui/menu/tabs/LOBBY_MENU_QD") end, 2)
assert(text("ui/menu/tabs/LOBBY_MENU_QD/list/empty") == "No private rooms are open right now.")
click("ui/menu/tabs/LOBBY_MENU_QD/create/password")
type_text("hunter2")
frame()
screenshot("screenshots/room_browser.png")
click("ui/menu/tabs/LOBBY_MENU_QD/create/make")
wait_until(function() return find("ui/dialogs/popup_online") end, 2)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
