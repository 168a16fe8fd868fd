-- The menu framework, reached from the demo's button: tabs keep their history, Escape closes the newest dialog of a
-- stack, then the tab, then toggles the exit dialog, a message box answers, and badges light when marked.
local steps = require "steps"
load_scene("demo")
local function shown(path) return find(path) ~= nil end

frame()
click("demo_ui/links/menus")
wait_until(function() return scene() == "menu_framework" end, 1)
frame()
assert(shown("ui/menu/tabs/home") and not shown("ui/menu/tabs/shop_tab"))
assert(shown("ui/menu/topbar/balances") and not shown("ui/menu/topbar/close_button"))

-- Badges light when a reward marks their paths.
assert(not shown("ui/menu/tabs/home/side/shop/badge/dot") and not shown("ui/menu/tabs/home/side/news/badge/dot"))
click("ui/menu/tabs/home/side/reward")
frame()
assert(shown("ui/menu/tabs/home/side/shop/badge/dot") and shown("ui/menu/tabs/home/side/news/badge/dot"))
screenshot("screenshots/menu_framework_home.png")

-- Home, shop, arsenal; close goes back to the shop, Escape to home.
click("ui/menu/tabs/home/side/shop")
frame()
assert(shown("ui/menu/tabs/shop_tab") and not shown("ui/menu/tabs/home"))
assert(shown("ui/menu/topbar/gold") and shown("ui/menu/topbar/close_button"), "the shop shows no gold")
click("ui/menu/tabs/shop_tab/to_arsenal")
frame()
assert(shown("ui/menu/tabs/arsenal_tab") and not shown("ui/menu/tabs/shop_tab") and not shown("ui/menu/topbar/gold"))
screenshot("screenshots/menu_framework_tab.png")
click("ui/menu/topbar/close_button")
frame()
assert(shown("ui/menu/tabs/shop_tab"), "closing the arsenal did not return to the shop")
steps.tap("escape")
assert(shown("ui/menu/tabs/home") and not shown("ui/menu/tabs/shop_tab"))

-- A dialog over a dialog: only the newest shows its backdrop, and Escape closes them newest first.
click("ui/menu/tabs/home/play")
frame()
click("ui/dialogs/dialog_first/frame/body/more")
frame()
assert(shown("ui/dialogs/dialog_second/black") and not shown("ui/dialogs/dialog_first/black"))
screenshot("screenshots/menu_framework_dialogs.png")
click("ui/dialogs/dialog_first/frame/body/more")  -- covered by the second dialog's backdrop
assert(shown("ui/dialogs/dialog_second"))
steps.tap("escape")
assert(not shown("ui/dialogs/dialog_second") and shown("ui/dialogs/dialog_first/black"))
click("ui/dialogs/dialog_first/frame/body/more")
frame()
click("ui/dialogs/dialog_second/frame/body/done")
frame()
assert(not shown("ui/dialogs/dialog_second") and shown("ui/dialogs/dialog_first"))
click("ui/dialogs/dialog_first/frame/close")
frame()
assert(not shown("ui/dialogs/dialog_first") and shown("ui/menu/tabs/home"), "Escape reached past the dialogs")

-- The message box runs its handler with the pressed button.
click("ui/menu/tabs/home/side/news")
frame()
click("ui/dialogs/dialog_message/frame/body/yes")
frame()
assert(not shown("ui/dialogs/dialog_message"))
assert(text("ui/menu/tabs/home/status") == "Message answered", text("ui/menu/tabs/home/status"))

-- With nothing open, Escape toggles the exit dialog.
steps.tap("escape")
assert(shown("ui/menu/dialog_exit"), "Escape on the home view did not ask to leave")
steps.tap("escape")
assert(not shown("ui/menu/dialog_exit") and shown("ui/menu/tabs/home"))
