-- The roads of the game types' scenarios: a battle of any game type started from the play menu, the mode controller
-- that rules it, and the end of its clock.
local steps = require "steps"
local modes = {}

modes.types = {
    shooter = 2, teams = 4, gungame = 10, knives = 11, snipers = 12, bunnyhop = 13, random = 14, duel = 15,
    shootingRange = 17,
}

--- The tile of the play menu that starts a game type: its own tile when the menu has one, else the teams tile,
--- retargeted, since a beginner's menu shows only a few.
function modes.tile_for(name)
    local own, teams
    for _, tile in ipairs(all("OnlineModePlay")) do
        if tile.object.path == "ui/menu/tabs/PLAY_MENU_QD/modes/" .. name then own = tile end
        if tile.object.path == "ui/menu/tabs/PLAY_MENU_QD/modes/teams" then teams = tile end
    end
    if own and own.needLevel <= 1 then return name end
    teams.ModeInPlayMenu = modes.types[name]
    return "teams"
end

--- From the home tab into a battle of the named game type, played offline against the room; ends once the own pawn
--- is alive in it.
function modes.start(name)
    click("ui/menu/tabs/home/play")
    wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
    wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
    click("ui/menu/tabs/PLAY_MENU_QD/modes/" .. modes.tile_for(name) .. "/start")
    -- A room without a map, as a duel's, waits in its lobby for the countdown first.
    wait_until(function() return scene() == "HUDMob" end, 90)
    wait_until(function() local battle = steps.battle(); return battle and not battle.isLoadingWorldChanges end, 30)
    local pawn = wait_until(steps.own_pawn, 60)
    local battle = steps.battle()
    assert(battle.gameType == modes.types[name], "the battle plays game type " .. battle.gameType)
    return pawn, battle
end

--- The battle's mode controller of that class.
function modes.controller(class)
    local found = all(class)
    assert(#found == 1, #found .. " controllers of the class " .. class)
    return found[1]
end

--- Waits out the warm-up of a room that has one.
function modes.after_warmup(controller)
    wait_until(function() return not controller.isWarmup end, 60)
end

--- The battle clock runs out now.
function modes.end_clock(battle)
    battle.gameEndTime = 0
end

local menu = "battle_ui/end_screens/EndBattleMenu_NEW/"

--- The result's title on the first end screen, once the battle has ended.
function modes.result_title()
    local title = menu .. "frame/pages/scores/title"
    return wait_until(function() return find(title) and text(title) end, 30)
end

--- After the end of the battle, through the end screens and a reward card back to the home tab.
function modes.finish()
    steps.leave_end_screens()
end

--- Leaves the battle through the game menu, which ends it as an exit, back to the home tab.
function modes.leave()
    key("escape", true)
    frame()
    key("escape", false)
    frame()
    local menu = "battle_ui/battle_menus/game_menu/"
    wait_until(function() return find(menu .. "actions/list/leave") end, 2)
    click(menu .. "actions/list/leave")
    wait_until(function() return find(menu .. "EXIT_MENU/frame/body/leave") end, 2)
    click(menu .. "EXIT_MENU/frame/body/leave")
    wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home") end, 30)
end

return modes
