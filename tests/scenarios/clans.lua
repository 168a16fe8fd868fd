-- The clans from the home tab, for a new player alone: the burger list's entry opens the clan finder, which the
-- player searches; the settings dialog refuses a tag too short, and founding a clan needs more silver than a new
-- player has. The pages of a clan are played between players on a server (tests/net/clans_role.lua).
local steps = require "steps"
local function shown(path) return find(path) ~= nil end
local finder = "ui/menu/tabs/findclan_menu"
local dialog = "ui/dialogs/dialog_myclan"
local message = "ui/dialogs/dialog_message"

steps.sign_in()
click("ui/menu/topbar/burger_button")
frame()
click("ui/burger_popup/list/entries/clans")
wait_until(function() return shown(finder .. "/side/create") end, 10)
wait(0.5)
assert(text(finder .. "/side/type/value") == "Open to all", text(finder .. "/side/type/value"))
screenshot("screenshots/clans_finder.png")

click(finder .. "/side/create")
wait_until(function() return shown(dialog .. "/frame/body/name") end, 5)
wait(0.5)
assert(text(dialog .. "/frame/body/create/label") == "Create for 5000", text(dialog .. "/frame/body/create/label"))
click(dialog .. "/frame/body/name")
frame()
type_text("Night Owls")
frame()
click(dialog .. "/frame/body/tag")
frame()
type_text("NO")
frame()
assert(text(dialog .. "/frame/body/name/text") == "Night Owls", text(dialog .. "/frame/body/name/text"))
screenshot("screenshots/clans_settings.png")
click(dialog .. "/frame/body/create")
wait_until(function() return shown(message) end, 5)
assert(text(message .. "/frame/body/text"):find("name and a tag"), text(message .. "/frame/body/text"))
click(message .. "/frame/body/yes")
frame()
assert(shown(dialog), "a refused setting closed the dialog")
click(dialog .. "/frame/body/tag")
frame()
type_text("W")
frame()
click(dialog .. "/frame/body/create")
wait_until(function() return shown(message) end, 5)
assert(text(message .. "/frame/body/text") == "Not enough money", text(message .. "/frame/body/text"))
