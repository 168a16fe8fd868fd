-- Signing out from the options and in again: the relogin scene shows the login menu with the publisher's account
-- choice over it; cancelling leaves the menu, and choosing the account signs the same player in again.
local steps = require "steps"
steps.sign_in()
local name = text("ui/menu/tabs/home/profile/name")
assert(name and name ~= "", "the home tab shows no name")

click("ui/menu/tabs/home/menu_buttons/options")
wait(0.3)
click("ui/menu/tabs/OPTIONS_QD/pages_bar/tabs/third")
wait(0.3)
click("ui/menu/tabs/OPTIONS_QD/sheet/game/logout")
wait_until(function() return scene() == "ReloginChina" and find("ui/LogIn/buttons/publisher") end, 5)
local choice = "ui/account_choice/panel/frame/accounts/account0"
wait_until(function() return find(choice) end, 2)
screenshot("screenshots/logout_choice.png")
click("ui/account_choice/panel/frame/cancel")
wait_until(function() return not find(choice) end, 2)
assert(find("ui/LogIn/buttons/publisher") and not find("ui/Loading/spinner"), "cancelling left no login menu")
screenshot("screenshots/logout_login_menu.png")

click("ui/LogIn/buttons/publisher")
wait_until(function() return find(choice) end, 2)
click(choice)
wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home") end, 10)
wait(0.3)
assert(text("ui/menu/tabs/home/profile/name") == name, "another player came back")
screenshot("screenshots/logout_home_again.png")
