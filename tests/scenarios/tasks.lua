-- The tasks as a new player finds them: the home tab's button opens the tasks tab with the first story task, today's
-- daily task and the week's contracts. A teams battle's kills advance the story task and the daily task's kill part;
-- back home the story task is claimed on its card once, which pays its silver, and the daily part that the battle
-- reached too; the home tab's task items open the daily and story dialogs, the latter's Play a battle for the next
-- story task. Pictures: screenshots/tasks_*.png.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()

local tab = "ui/menu/tabs/Tasks_menuQD/"
local card = tab .. "story/strip1/cards/card0/"
local part = tab .. "daily/part0/"
local silver = "ui/menu/topbar/balances/silver/amount"

local function open_tasks()
    if not find("ui/menu/tabs/home") then steps.to_home() end
    click("ui/menu/tabs/home/menu_buttons/tasks")
    wait_until(function() return find(card .. "count") end, 5)
    wait(0.3)
end

--- "3/5" as the two numbers.
local function counts(path)
    local done, target = text(path):match("^(%d+)/(%d+)$")
    assert(done, path .. " reads " .. tostring(text(path)))
    return tonumber(done), tonumber(target)
end

open_tasks()
assert(text(card .. "title") == "First blood", "the first story task is " .. tostring(text(card .. "title")))
assert(text(card .. "goal") == "Kill 3 enemies", "its goal reads " .. tostring(text(card .. "goal")))
assert(counts(card .. "count") == 0, "a new player's story task has progress")
assert(not find(card .. "claim"), "an unreached task offers its claim")
local part_text = text(part .. "text")
assert(part_text:match("^Kill %d+ enemies$"), "the daily's first part reads " .. tostring(part_text))
assert(counts(part .. "count") == 0, "a new daily has progress")
assert(find(tab .. "contracts/rows/contract0"), "no contract is shown")
screenshot("screenshots/tasks_menu.png")

steps.to_home()
local _, battle = modes.start("teams")
modes.after_warmup(modes.controller("TeamShooterController"))
local frags = modes.hunt_to_end(battle)
assert(frags > 0, "the own pawn killed nobody")
modes.finish()
steps.to_home()
local before = tonumber(text(silver))

open_tasks()
local story_done, story_target = counts(card .. "count")
assert(story_done == math.min(frags, story_target), "the story task counts " .. story_done .. " of " .. frags .. " kills")
local part_done, part_target = counts(part .. "count")
assert(part_done == math.min(frags, part_target), "the daily part counts " .. part_done .. " of " .. frags .. " kills")
screenshot("screenshots/tasks_after_battle.png")

assert(story_done >= story_target, "the battle's " .. frags .. " kills did not reach the first story task")
click(card .. "claim")
wait_until(function() return find("ui/dialogs/dialog_casegift") end, 5)
wait(0.3)
screenshot("screenshots/tasks_reward.png")
click("ui/dialogs/dialog_casegift/frame/body/ok")
wait_until(function() return find(card .. "done") end, 5)
assert(not find(card .. "claim"), "the claimed task offers its claim again")
local paid = 150
-- The first part of the daily that the battle reached, if any.
for i = 0, 2 do
    local row = tab .. "daily/part" .. i .. "/"
    if find(row .. "claim") then
        click(row .. "claim")
        wait_until(function() return find(row .. "done") end, 5)
        wait_until(function() return find("ui/dialogs/dialog_casegift") end, 5)
        click("ui/dialogs/dialog_casegift/frame/body/ok")
        paid = paid + 50  -- at the least: every daily pays 50 silver or more a part
        break
    end
end
wait(0.5)
screenshot("screenshots/tasks_claimed.png")

-- The home tab's balance holds what the claims paid; its items show the next story task and the daily task.
steps.to_home()
local now = tonumber(text(silver))
assert(now >= before + paid and now <= before + paid + 20, "the claims paid " .. (now - before) .. " silver")
local items = "ui/menu/tabs/home/tasks/"
wait_until(function() return find(items .. "daily") end, 5)
click(items .. "daily")
wait_until(function() return find("ui/dialogs/dialog_tasks/frame/body/part0/text") end, 5)
wait(0.3)
assert(text("ui/dialogs/dialog_tasks/frame/body/part0/text") == part_text, "the daily dialog shows another task")
screenshot("screenshots/tasks_daily_dialog.png")
click("ui/dialogs/dialog_tasks/frame/close")
wait_until(function() return not find("ui/dialogs/dialog_tasks") end, 5)
click(items .. "story")
wait_until(function() return find("ui/dialogs/dialog_storytasks/frame/body/goal") end, 5)
wait(0.3)
screenshot("screenshots/tasks_story_dialog.png")

-- Its Play button starts a battle for it: a battle to win goes to a mission.
click("ui/dialogs/dialog_storytasks/frame/body/play")
wait_until(function() return scene() == "HUDMob" end, 90)
local played = wait_until(function() return steps.battle() end, 30)
assert(played.gameType == 5, "the task's battle is of game type " .. played.gameType)
wait_until(steps.own_pawn, 60)
modes.leave()
