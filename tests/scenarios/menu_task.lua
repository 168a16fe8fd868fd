-- A task done in the menus. Alone, it signs a fresh player in and stops. Given a folder (MenuTaskTest, which has
-- marked the story tasks before "Armed for the team" claimed), the home tab's story item names that task; the player
-- buys the submachine gun in the arsenal, the task's done dialog shows its silver and item and claims it, and the home
-- tab's item goes on to the next task. Picture: screenshots/tasks_done_dialog.png.
local steps = require "steps"
local folder = ...
steps.sign_in()
if not folder then return end

local story = "ui/menu/tabs/home/tasks/story/label"
wait_until(function() return find(story) end, 5)
assert(text(story) == "Armed for the team", "the story item names " .. tostring(text(story)))

local arsenal = "ui/menu/tabs/ARSENAL_QD/"
click("ui/menu/tabs/home/menu_buttons/arsenal")
wait_until(function() return find(arsenal .. "products/list/grid/w1") end, 5)
click(arsenal .. "products/list/grid/w1")
frame()
click(arsenal .. "buy")
local done = "ui/dialogs/dialog_task_done/frame/body/"
wait_until(function() return find(done .. "ok") end, 5)
wait(0.5)
assert(text(done .. "silver/amount") == "200", "the dialog pays " .. tostring(text(done .. "silver/amount")))
assert(find(done .. "rewards/reward0"), "the dialog shows no item")
screenshot("screenshots/tasks_done_dialog.png")
click(done .. "ok")
wait_until(function() return not find("ui/dialogs/dialog_task_done") end, 5)
steps.to_home()
wait_until(function() return text(story) == "Veteran" end, 5)
