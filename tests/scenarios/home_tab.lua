-- The home tab after signing in: the player's name, level and balances over the dressed character, which turns
-- when dragged; the own profile saves a name with the backend; the options store what they show; Escape closes
-- the newest dialog, then the tab, then asks whether to leave.
local steps = require "steps"
local function shown(path) return find(path) ~= nil end
local home = "ui/menu/tabs/home"
local options = "ui/menu/tabs/OPTIONS_QD"

steps.sign_in()
assert(scene() == "MainMenu", scene())
wait_until(function() return shown(home .. "/profile") and not shown("ui/Loading") end, 5)

-- The name is changed on the own profile, which the card opens: the field saves it with the backend once it lets go
-- of the keyboard, cleaned.
local mine = "ui/menu/tabs/MY_INFORMATION_QD"
click(home .. "/profile")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
click(mine .. "/card/nickname")
frame()
for _ = 1, 24 do steps.tap("backspace") end
type_text("  Ada   Lovelace ")
frame()
screenshot("screenshots/home_tab_name.png")
click(mine .. "/stats")
wait(1)
assert(text(mine .. "/card/nickname/text") == "Ada Lovelace", text(mine .. "/card/nickname/text"))
click("ui/menu/topbar/close_button")
wait_until(function() return text(home .. "/profile/name") == "Ada Lovelace" end, 5)
assert(text(home .. "/profile/level/badge/number") == "1")
screenshot("screenshots/home_tab.png")

-- Dragging across the character turns it.
local menu = all("HomeMenu")[1]
local before = menu.newCharRotation
drag(home .. "/character_area", 150, 0)
wait(1)
assert(menu.newCharRotation < before - 90, "a drag of 150 pixels turned the character by " .. (before - menu.newCharRotation))
screenshot("screenshots/home_tab_turned.png")

-- The options: a switch on the game page, stored when the tab closes.
click(home .. "/menu_buttons/options")
frame()
assert(shown(options) and not shown(home))
screenshot("screenshots/home_tab_options.png")
click(options .. "/pages_bar/tabs/third")
frame()
click(options .. "/sheet/game/list/hide_chat")
frame()
screenshot("screenshots/home_tab_options_game.png")
click("ui/menu/topbar/close_button")
frame()
assert(shown(home) and not shown(options))

-- The options' own pages: the aiming speeds and the touch layout, each closing back to the options.
click(home .. "/menu_buttons/options")
frame()
click(options .. "/pages_bar/tabs/first")
frame()
assert(text(options .. "/sheet/sound/resolution/value") == "80%", text(options .. "/sheet/sound/resolution/value"))
click(options .. "/pages_bar/tabs/second")
frame()
screenshot("screenshots/home_tab_options_controls.png")
click(options .. "/sheet/controls/aiming")
frame()
assert(shown("ui/menu/tabs/OPTIONS_SENSITIVITY_QD") and not shown(options))
screenshot("screenshots/home_tab_aiming.png")
click("ui/menu/topbar/close_button")
frame()
assert(shown(options) and not shown("ui/menu/tabs/OPTIONS_SENSITIVITY_QD"))
click(options .. "/pages_bar/tabs/third")
frame()
click(options .. "/sheet/game/touch_layout")
frame()
assert(shown("ui/menu/tabs/controls_menu") and not shown(options))
screenshot("screenshots/home_tab_touch_layout.png")
click("ui/menu/tabs/controls_menu/buttons/done")
frame()
assert(shown(options))
click("ui/menu/topbar/close_button")
frame()
assert(shown(home))

-- The burger's list: a click beside it closes it, and its settings open the options.
local burger = "ui/burger_popup"
click("ui/menu/topbar/burger_button")
frame()
assert(shown(burger .. "/list/entries/settings") and shown(burger .. "/list/entries/friends"))
screenshot("screenshots/home_tab_burger.png")
-- The list hangs under the burger over the middle of the window, so the press beside it goes well down and to the
-- left of the burger, where the pointer is.
local function press_beside_list()
    mouse(-600, 450)
    button(0, true)
    frame()
    button(0, false)
end
press_beside_list()
frame()
assert(not shown(burger) and shown(home))
click("ui/menu/topbar/burger_button")
frame()
click(burger .. "/list/entries/settings")
frame()
assert(not shown(burger) and shown("ui/menu/tabs/options_menu") and not shown(home))
assert(not shown("ui/menu/topbar/burger_button"), "the burger shows over a tab")
click("ui/menu/topbar/close_button")
frame()
assert(shown(home) and not shown("ui/menu/tabs/options_menu"))

-- The equipment screen opens from Loadout and closes back to the home view.
click(home .. "/menu_buttons/loadout")
frame()
assert(shown("ui/menu/tabs/inventory_menu") and not shown(home))
click("ui/menu/topbar/close_button")
frame()
assert(shown(home))

-- The home view on a larger screen.
window_size(1920, 1080)
frame()
screenshot("screenshots/home_tab_1080.png")
click("ui/menu/topbar/burger_button")
frame()
screenshot("screenshots/home_tab_burger_1080.png")
press_beside_list()
frame()
window_size(1280, 720)
frame()

-- Escape: a dialog, then a tab, then the question whether to leave, which a second Escape closes.
click(home .. "/profile")
wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
click(mine .. "/card/change_avatar")
wait_until(function() return shown("ui/menu/dialog_avatars") end, 5)
steps.tap("escape")
assert(not shown("ui/menu/dialog_avatars"))
steps.tap("escape")
assert(shown(home) and not shown(mine))
click(home .. "/menu_buttons/options")
frame()
steps.tap("escape")
assert(shown(home) and not shown(options))
steps.tap("escape")
assert(shown("ui/menu/dialog_exit"))
screenshot("screenshots/home_tab_exit.png")
steps.tap("escape")
assert(not shown("ui/menu/dialog_exit") and shown(home))

-- The quit button asks the same question.
click(home .. "/quit")
frame()
assert(shown("ui/menu/dialog_exit"), "the quit button did not ask to leave")
click("ui/menu/dialog_exit/frame/body/stay")
frame()
assert(not shown("ui/menu/dialog_exit") and shown(home))

-- Logging out and in again comes back to the home tab with the name that the backend keeps.
steps.sign_in_again()
assert(text(home .. "/profile/name") == "Ada Lovelace", text(home .. "/profile/name"))
