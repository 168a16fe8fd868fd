-- The missions played from the mission tab, each to its goal by the mode's own rule: the first mission's monsters
-- are shot down, its win is reported and opens the second, whose unlock the backend keeps; the second, a hold, is
-- lost once with the player dead when the clock runs out and left through "popup_revive", then held to its end. The
-- kinds that follow: the exit reached, the horde thinned out in time, and the timed run to the exit, which a room of
-- the player alone starts at once; each win is paid by the backend and opens the next. The tab lights three stars
-- for the good wins of the cleanup and the hold, and fewer for the exit reached without a shot. Pictures:
-- screenshots/mission_*.png at 1280x720.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()

local tab = "ui/menu/tabs/MISSIONS_QD/"
local info = tab .. "card/info/"

local open_tab = modes.open_mission_tab

local promised_gold

local page_to = modes.page_mission_tab

-- The colours of the card's three stars.
local function star_colours()
    local colours = {}
    for _, label in ipairs(all("Label")) do
        local at = label.object.path:match("^" .. info .. "stars/s(%d)$")
        if at then colours[tonumber(at) + 1] = table.concat(label.color, ",") end
    end
    assert(#colours == 3, #colours .. " stars on the card")
    return colours
end
local unlit

--- The stars that the tab's card lights for the mission of that title.
local function stars_of(title)
    page_to(title)
    local lit = 0
    for _, colour in ipairs(star_colours()) do
        if colour ~= unlit then lit = lit + 1 end
    end
    return lit
end

--- Pages the tab to the mission of that title, keeps the gold it promises, and plays it; returns the battle and the
--- mode.
local function play(title, class)
    page_to(title)
    -- The gold that the tab promises, which the first win's dialog must show.
    promised_gold = find(info .. "rewards/gold") and text(info .. "rewards/gold/amount") or nil
    return modes.play_mission(title, class)
end

--- Walks the own pawn to the mission's exit, which the mission switched on; a fallen player gets up and walks
--- again, and one that monsters keep from it is put at the exit.
local function walk_to_exit()
    local exit
    for _, trigger in ipairs(all("TriggerScript")) do
        if trigger.type == 4 then exit = trigger end
    end
    assert(exit, "the mission has no exit")
    local battle = steps.battle()
    wait_until(function()
        if battle.gameProcess == 3 then return true end
        local pawn = steps.own_pawn(true)
        if pawn and pawn.dead then
            if find("battle_ui/hud/dead/respawn") then click("battle_ui/hud/dead/respawn") end
            wait(0.5)
            return false
        end
        -- The walk ends with the win, which takes the pawn away.
        if pawn and not pcall(steps.walk_to, exit.position, 0.8) then return false end
        if battle.gameProcess ~= 3 and pawn and not pawn.dead then pcall(function() pawn.position = exit.position end) end
        wait(0.5)
    end, 120)
end

--- Past the result banner of a won mission: the first win's rewards, or straight to the home tab.
local function leave_won(picture)
    local dialog = "battle_ui/end_screens/mission_end/"
    if picture then
        wait_until(function() return find(dialog .. "frame") end, 30)
        frame()
        local paid = find(dialog .. "frame/body/gold") and text(dialog .. "frame/body/gold/amount") or nil
        assert(promised_gold and paid == promised_gold,
            "the tab promised " .. tostring(promised_gold) .. " gold and the dialog shows " .. tostring(paid))
        screenshot("screenshots/mission_end.png")
        window_size(1920, 1080)
        frame()
        screenshot("screenshots/mission_end_1080.png")
        window_size(1280, 720)
        frame()
        click(dialog .. "frame/body/ok")
    end
    wait_until(function()
        if find(dialog .. "frame/body/ok") then click(dialog .. "frame/body/ok") end
        return scene() == "MainMenu" and find("ui/menu/tabs/home")
    end, 60)
    steps.close_video_offers()
end

local revive = "battle_ui/battle_menus/dialogs/popup_revive/"

--- After a mission's end: whether it was lost, which the revive popup tells.
local function lost()
    wait(1)
    return find(revive .. "frame") ~= nil
end

--- Leaves a lost mission through "popup_revive", back to the home tab.
local function leave_lost()
    click(revive .. "frame/body/leave")
    wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home") end, 60)
    steps.close_video_offers()
end

--- Plays the mission with `fight` until a try is won, as a player tries again after a loss; at most three tries.
local function play_until_won(title, class, fight)
    for try = 1, 3 do
        local battle, mode = play(title, class)
        wait_until(steps.own_pawn, 60)
        fight(battle, mode)
        if not lost() then return battle, mode end
        print(title .. " lost in try " .. try)
        leave_lost()
    end
    error(title .. " was lost three times")
end

-- Before any win the first mission's card lights no star.
page_to("Dockyard Cleanup")
unlit = star_colours()[1]
for _, colour in ipairs(star_colours()) do assert(colour == unlit, "a star is lit before the mission was won") end

-- The first mission: the own kills count up on the HUD to the goal.
local battle, mode = play("Dockyard Cleanup", "MissionKillNMonsters")
wait_until(steps.own_pawn, 60)
assert(mode.frags == 10 and mode.aliveLimit == 3, "the mission reads " .. mode.frags .. " kills of " .. mode.aliveLimit)
local panel = "battle_ui/hud/top/mission/kills/value"
wait_until(function() return find(panel) and text(panel) == "0/10" end, 5)
local counted = 0
modes.fight_to_end(battle, 600, function()
    if mode.monsterKilled == 3 and counted == 0 then
        counted = 1
        frame()
        assert(text(panel) == "3/10", "the panel reads " .. tostring(text(panel)))
        screenshot("screenshots/mission_kill.png")
    end
end)
assert(mode.monsterKilled >= 10, "the mission ended after " .. mode.monsterKilled .. " kills")
leave_won(true)

-- The win opened the second mission, and the backend keeps it: the tab, listed anew, opens on it, open.
open_tab()
assert(text(info .. "title") == "Oasis Stand", "the tab shows " .. tostring(text(info .. "title")))
assert(not find(tab .. "card/preview/lock"), "the second mission stays locked after the first was won")
-- All of the goal's monsters down: a good win, three stars.
assert(stars_of("Dockyard Cleanup") == 3, "the cleanup won earns " .. stars_of("Dockyard Cleanup") .. " stars")

-- The hold, lost: the player neither shoots nor gets up again, and is dead when the clock runs out.
battle, mode = play("Oasis Stand", "MissionHoldNSecond")
wait_until(steps.own_pawn, 60)
assert(not find("battle_ui/hud/top/mission"), "the hold shows the kill panel")
assert(find("battle_ui/hud/top/clock"), "the hold shows no clock")
-- The game menu shows the mission's goal.
local goal = "battle_ui/battle_menus/game_menu/mission_pause/goal"
key("escape", true)
frame()
key("escape", false)
wait_until(function() return find(goal) end, 2)
assert(text(goal) == "Hold out for 60 seconds ", "the menu reads " .. tostring(text(goal)))
screenshot("screenshots/mission_menu.png")
key("escape", true)
frame()
key("escape", false)
wait_until(function() return not find(goal) end, 2)
-- Unarmed in spirit, the player walks up to the monsters until they have him.
local start = skip(0)
while battle.gameProcess ~= 3 do
    local own = steps.own_pawn(true)
    local target = own and not own.dead and modes.nearest_monster(own)
    if target then pcall(steps.walk_to, target.position, 1) end
    wait(0.5)
    assert(skip(0) - start < 90, "the hold did not end")
end
assert(mode.playerDead, "the player stood the monsters for the whole minute")
wait_until(function() return find(revive .. "frame") end, 10)
-- The battle is over: the death screen promises no respawn and names no one to watch.
frame()
local banner = find("battle_ui/hud/dead/respawn")
assert(not banner or text("battle_ui/hud/dead/respawn") == "", "a lost mission offers a respawn")
assert(not find("battle_ui/hud/dead/follow"), "the follow bar shows with nobody to follow")
screenshot("screenshots/mission_lost.png")
leave_lost()

-- The hold again, now fought: alive when the clock runs out, the mission is won.
battle, mode = play_until_won("Oasis Stand", "MissionHoldNSecond", function(b) modes.fight_to_end(b, 120) end)
assert(not mode.playerDead, "the hold was won by a dead player")
leave_won(false)
-- The hold's monsters shot as they came: three stars.
assert(stars_of("Oasis Stand") == 3, "the hold won earns " .. stars_of("Oasis Stand") .. " stars")

-- Reaching the exit: the points bring back no more monsters than the mission's budget.
battle, mode = play("Snowbase Breakout", "MissionReachTheExit")
local pawn = wait_until(steps.own_pawn, 60)
assert(mode.frags == 3, "the budget is " .. mode.frags)
assert(not find("battle_ui/hud/top/mission"), "the exit mission shows the kill panel")
wait(3)
walk_to_exit()
wait_until(function() return battle.gameProcess == 3 end, 10)
-- The banner says the mission is won; no printed line says it again under it.
wait_until(function() return find("battle_ui/end_screens/EndScreen") end, 10)
for line = 1, 4 do
    local printed = find("battle_ui/printed/line" .. line) and text("battle_ui/printed/line" .. line .. "/text")
    assert(printed ~= "You reached the exit.", "\"" .. tostring(printed) .. "\" is printed under the result's banner")
end
screenshot("screenshots/mission_exit_won.png")
assert(mode.frags >= 0 and #all("MonsterScript") <= 3, #all("MonsterScript") .. " monsters for a budget of 3")
leave_won(false)
-- The exit reached past the monsters, none of them shot: a bare win, fewer stars, though not none.
local bare = stars_of("Snowbase Breakout")
assert(bare >= 1 and bare < 3, "the exit reached without a shot earns " .. bare .. " stars")

-- The horde thinned out in time: every kill in the room counts, before the clock runs out.
battle, mode = play_until_won("Harbour Rush", "MissionKillMonstersInTime", function(b, m)
    assert(m.frags == 15, "the goal is " .. m.frags)
    modes.fight_to_end(b, 130)
end)
assert(mode.monsterKilled >= 15, "the mission ended after " .. mode.monsterKilled .. " kills")
leave_won(false)

-- The timed run: a room that cannot wait for anyone else, as this one of the player alone, starts at once; the clock
-- then runs, and the exit is reached before it runs out.
battle, mode = play("Desert Run", "MissionExitInTime")
pawn = wait_until(steps.own_pawn, 15)
assert(mode.endTime > 0 and mode.waitText == "", "the run waits with a full room")
assert(not find("battle_ui/hud/mission_wait"), "the waiting box shows in a full room")
assert(find("battle_ui/hud/top/clock"), "the run shows no clock")
wait(1)
screenshot("screenshots/mission_run.png")
walk_to_exit()
leave_won(false)

-- The run, played online in a room of the realtime server, was paid as well: the tab, listed anew, opens on the next
-- mission, open.
open_tab()
assert(text(info .. "title") == "Highland Hunt", "the tab shows " .. tostring(text(info .. "title")))
assert(not find(tab .. "card/preview/lock"), "the mission after the run stays locked")
