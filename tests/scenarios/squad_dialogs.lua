-- The squad's dialogs, from the home tab's Squad button: the invitation dialog (no friends yet, so its list says so),
-- and from it the code's dialog, where a code that no squad has is refused with a message and leaves the home tab as
-- it was. Then Invite with nobody ticked makes a squad whose code the panel shows, and leaving it brings Play back.
-- Pictures: screenshots/squad_dialog_invite*.png and screenshots/squad_dialog_code*.png.
local steps = require "steps"
local home = "ui/menu/tabs/home/"
local invite = "ui/dialogs/dialog_squadQD/frame/body/"
local code = "ui/dialogs/dialog_squad_idQD/frame/body/"
local picture = steps.pictures("screenshots/squad_dialog")

steps.sign_in()
click(home .. "squad")
wait_until(function() return find(invite .. "invite") end, 10)
assert(find(invite .. "empty"), "an empty list says nothing")
picture("_invite")
click(invite .. "code")
wait_until(function() return find(code .. "join") end, 10)
assert(not find("ui/dialogs/dialog_squadQD"), "the invitation dialog stays under the code's")
click(code .. "input")
type_text("nobody1")
frame()
picture("_code")
click(code .. "join")
assert(steps.answer_message() == "Could not join that squad.", "a code that no squad has was not refused")
wait_until(function() return find(home .. "play") and not find(home .. "squad_panel") end, 10)

click(home .. "squad")
wait_until(function() return find(invite .. "invite") end, 10)
click(invite .. "invite")
wait_until(function() return find(home .. "squad_panel/header/code") end, 10)
assert(text(home .. "squad_panel/header/code"):match("^ID: %u%u%u%u%u%u%u$"), text(home .. "squad_panel/header/code"))
assert(find(home .. "ready") and not find(home .. "play"), "in a squad Ready takes Play's place")
click(home .. "squad_panel/leave")
wait_until(function() return find(home .. "play") and not find(home .. "squad_panel") end, 10)
