-- Play on the home tab opens the play menu, which connects to the realtime server under the wait popup; the player
-- presses Missions a tenth of a second later, as one who knows where he goes does, and the mission tab opens on that
-- first click: the popup went as soon as the connection stood.
local steps = require "steps"
steps.sign_in()

click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD/missions") end, 2)
wait(0.1)
assert(not find("ui/dialogs/popup_online"), "the wait popup still covers the play menu")
screenshot("screenshots/play_menu_missions_click.png")
click("ui/menu/tabs/PLAY_MENU_QD/missions")
wait_until(function() return find("ui/menu/tabs/MISSIONS_QD/card") end, 2)
wait(0.5)
screenshot("screenshots/play_menu_missions.png")
