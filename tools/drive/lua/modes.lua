-- The roads of the game types' scenarios: a battle of any game type started from the play menu, the mode controller
-- that rules it, and the end of its clock.
local steps = require "steps"
local modes = {}

modes.types = {
    shooter = 2, teams = 4, gungame = 10, knives = 11, snipers = 12, bunnyhop = 13, random = 14, duel = 15,
    shootingRange = 17, dominating = 7, flags = 6, battleroyale = 16, bomb = 8, survival = 1,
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

--- From the home tab, or the play menu, into a battle of the named game type, played offline against the room; ends once the own pawn
--- is alive in it. A battle that asks for a side in its team menu first is joined on the `team` given (0 red, 1 blue).
function modes.start(name, team)
    if not find("ui/menu/tabs/PLAY_MENU_QD") then click("ui/menu/tabs/home/play") end
    wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
    wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
    click("ui/menu/tabs/PLAY_MENU_QD/modes/" .. modes.tile_for(name) .. "/start")
    -- A room without a map, as a duel's, waits in its lobby for the countdown first.
    wait_until(function() return scene() == "HUDMob" end, 90)
    if team then
        local join = "battle_ui/battle_menus/start_teams/team" .. team .. "/join"
        wait_until(function() return find(join) end, 60)
        click(join)
    end
    wait_until(function() local battle = steps.battle(); return battle and not battle.isLoadingWorldChanges end, 30)
    local pawn = wait_until(steps.own_pawn, 60)
    local battle = steps.battle()
    assert(battle.gameType == modes.types[name], "the battle plays game type " .. battle.gameType)
    return pawn, battle
end

--- One of two players of a process test into a battle of the named game type on the velk-server: signs in with
--- short lobby times, opens the play menu and presses the type's tile, "b" once "a" has marked his room, so that
--- both come into one room. Returns the battle once its world has loaded.
function modes.enter_online(role, marks, name)
    steps.sign_in()
    all("GameParamsScript")[1].matchmakeConfig = {waitLobbyTime = 8, waitLobbyTimeClanwar = 8}
    steps.open_play_online()
    if role == "b" then wait_until(function() return marks.has("a.room") end, 90) end
    click("ui/menu/tabs/PLAY_MENU_QD/modes/" .. modes.tile_for(name) .. "/start")
    wait_until(function() return scene() == "HUDMob" or scene() == "Lobby" end, 60)
    marks.set(role .. ".room")
    local battle = steps.loaded_battle()
    assert(battle.gameType == modes.types[name], "the battle plays game type " .. tostring(battle.gameType))
    return battle
end

--- The battle's mode controller of that class.
function modes.controller(class)
    local found = all(class)
    assert(#found == 1, #found .. " controllers of the class " .. class)
    return found[1]
end

--- The living monster on the map nearest to the pawn across the ground, or nil. A monster far below the map waits in
--- the pool for its turn.
function modes.nearest_monster(pawn)
    local best, at
    for _, monster in ipairs(all("MonsterScript")) do
        local p = monster.position
        if not monster.isDead and p.y > -100 then
            local d = (p.x - pawn.position.x) ^ 2 + (p.z - pawn.position.z) ^ 2
            if not best or d < best then best, at = d, monster end
        end
    end
    return at
end

--- One aimed shot at the nearest monster; false when none is about.
function modes.shoot_monster(pawn)
    local target = modes.nearest_monster(pawn)
    if not target then return false end
    local p = target.position
    local head = target.head and target.head.position or {x = p.x, y = p.y + 1.6, z = p.z}
    -- A blow to the body takes a fifth of one to the head, and the ammunition is what the loadout brought.
    local near = (p.x - pawn.position.x) ^ 2 + (p.z - pawn.position.z) ^ 2 < 9
    local aim = {x = head.x, y = head.y + 0.1, z = head.z}
    pcall(steps.fire_at, aim, near and 0.8 or 0.4)
    return true
end

--- Fights the monsters until the battle ends, by the mode's own rule, within `limit` seconds of game time, with
--- `each` called before each shot; a fallen player respawns unless `stay_dead` is set, and one out of ammunition takes
--- another gun from the map's stands.
function modes.fight_to_end(battle, limit, each, stay_dead)
    local start = skip(0)
    local function step()
        if each then each() end
        local pawn = steps.own_pawn(true)
        if pawn and pawn.dead and not stay_dead and find("battle_ui/hud/dead/respawn") then
            click("battle_ui/hud/dead/respawn")
        end
        -- Out of ammunition, the player takes another gun from the mission's stands where it has some.
        if pawn and not pawn.dead and pawn.clips == 0 and not pawn.reloading then
            local stand
            for _, s in ipairs(all("WeaponStand")) do
                if s.WeaponId ~= pawn.currentWeapon then stand = s end
            end
            if stand then pcall(steps.walk_to, stand.position, 0.3) end
        end
        if not pawn or pawn.dead or not modes.shoot_monster(pawn) then wait(0.25) end
    end
    while battle.gameProcess ~= 3 do
        -- The end takes the own pawn away, maybe in the middle of a step.
        local ok, why = pcall(step)
        if not ok and not tostring(why):find("the component is gone") then error(why) end
        if skip(0) - start >= limit then
            print("monsters " .. #all("MonsterScript"))
            screenshot("screenshots/mission_stuck.png")
        end
        assert(skip(0) - start < limit, "the mission did not end in " .. limit .. " s")
    end
end

--- The living enemy bot nearest to the pawn across the ground, past its spawn protection, and the square of that
--- distance; nil when there is none.
function modes.nearest_enemy_bot(pawn)
    local target, nearest
    for _, other in ipairs(all("PlayerScript")) do
        if other.bot and not other.dead and other.team ~= pawn.team and not other.spawnProtected then
            local d = (other.position.x - pawn.position.x) ^ 2 + (other.position.z - pawn.position.z) ^ 2
            if not target or d < nearest then target, nearest = other, d end
        end
    end
    return target, nearest
end

--- The own pawn hunts the nearest enemy bot with the weapon in its hands, walking nearer while it is far off, until
--- the battle ends by its own rule; answers the own pawn's frags.
function modes.hunt_to_end(battle)
    local frags = 0
    while battle.gameProcess ~= 3 do
        local own = steps.own_pawn()
        if own then frags = own.frags end
        local target, nearest
        if own then target, nearest = modes.nearest_enemy_bot(own) end
        if target then
            steps.look_at({x = target.position.x, y = target.position.y + 1.3, z = target.position.z}, 1)
            if nearest > 25 * 25 then key("w", true) end
            button(0, true)
            wait(0.3)
            button(0, false)
            key("w", false)
        end
        wait(0.2)
    end
    local last = steps.own_pawn(true)
    if last then frags = last.frags end
    return frags
end

--- Waits out the warm-up of a room that has one.
function modes.after_warmup(controller)
    wait_until(function() return not controller.isWarmup end, 60)
end

--- The battle clock runs out now.
function modes.end_clock(battle)
    battle.gameEndTime = 0
end

--- Lets the battle run to its own end, by its mode's rule, while the own pawn stands idle where it is. On the way
--- each pawn that appears is under spawn protection for its first seconds, which a bot's body shows. Fails after
--- `limit` seconds of game time. Returns the frags that the own pawn and the bots had at the end, the bots' highest
--- first, each with its team, and as `quiet` the longest stretch in seconds in which nobody's frags changed.
function modes.play_to_end(battle, limit)
    local frags, protected = {}, 0
    -- Pawns share their objects' names, so each is known by its handle.
    local function count()
        for _, pawn in ipairs(all("PlayerScript")) do
            local entry
            for _, known in ipairs(frags) do
                if known.pawn == pawn then entry = known end
            end
            if not entry then
                entry = {pawn = pawn, own = pawn.type == 0 and not pawn.bot}
                table.insert(frags, entry)
            end
            entry.frags, entry.team = pawn.frags, pawn.team
            if pawn.bot and not pawn.dead and pawn.spawnProtected then protected = protected + 1 end
        end
    end
    assert(battle.damegeDelay == 3, "the spawn protection lasts " .. battle.damegeDelay .. " s")
    local waited, quiet, lastTotal, lastChange = 0, 0, nil, 0
    while battle.gameProcess ~= 3 do
        count()
        local total = 0
        for _, entry in ipairs(frags) do total = total + entry.frags end
        if total ~= lastTotal then lastTotal, lastChange = total, waited end
        quiet = math.max(quiet, waited - lastChange)
        wait(1)
        waited = waited + 1
        assert(waited <= limit, "the battle has not ended after " .. limit .. " s")
    end
    local result = {own = 0, bots = {}, seconds = waited, quiet = quiet}
    for _, entry in ipairs(frags) do
        if entry.own then
            result.own = entry.frags
        else
            table.insert(result.bots, entry)
        end
    end
    table.sort(result.bots, function(a, b) return a.frags > b.frags end)
    assert(protected > 0, "no bot was seen under its spawn protection")
    assert(#result.bots > 0 and result.bots[1].frags > 0, "the bots killed nobody")
    assert(result.own == 0, "the idle own pawn has " .. result.own .. " frags")
    return result
end

--- The team scores that the first end screen shows, the red team's first, once the battle has ended.
function modes.team_points()
    local points = wait_until(function()
        for _, band in ipairs({"win", "lose", "draw"}) do
            local path = "battle_ui/end_screens/EndScreen/" .. band .. "/band/points"
            if find(path) then return text(path) end
        end
    end, 30)
    local own, other = points:match("^(%d+) %- (%d+)$")
    assert(own, "the end screen shows the scores as " .. points)
    return tonumber(own), tonumber(other)
end

--- The title that the end of a battle ranked by score gives the own side: more than the others wins.
function modes.title_for(own, best_other)
    if own > best_other then return "Victory" end
    if own < best_other then return "Defeat" end
    return "Draw"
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
    steps.tap("escape")
    local menu = "battle_ui/battle_menus/game_menu/"
    wait_until(function() return find(menu .. "actions/list/leave") end, 2)
    click(menu .. "actions/list/leave")
    wait_until(function() return find(menu .. "EXIT_MENU/frame/body/leave") end, 2)
    click(menu .. "EXIT_MENU/frame/body/leave")
    wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home") end, 30)
end

modes.mission_tab = "ui/menu/tabs/MISSIONS_QD/"

--- From the home tab, or back from a battle, to the play menu's mission tab.
function modes.open_mission_tab()
    if find(modes.mission_tab .. "card") then return end
    if not pcall(wait_until, function()
        if find("ui/menu/tabs/PLAY_MENU_QD") then return true end
        -- After a few battles the game asks for a rating.
        if find("ui/dialogs/dialog_rateapp/frame/body/no") then click("ui/dialogs/dialog_rateapp/frame/body/no") end
        if find("ui/menu/tabs/home/play") then click("ui/menu/tabs/home/play") end
        wait(0.5)
    end, 10) then dump(); error("the play menu does not open") end
    wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
    -- Back from a battle, the menu may still be settling when the button is first pressed.
    wait_until(function()
        if find(modes.mission_tab .. "card") then return true end
        click("ui/menu/tabs/PLAY_MENU_QD/missions")
        wait(0.5)
    end, 15)
    frame()
end

--- Opens the mission tab and pages it to the mission of that title, from the first mission on.
function modes.page_mission_tab(title)
    local tab, info = modes.mission_tab, modes.mission_tab .. "card/info/"
    modes.open_mission_tab()
    for _ = 1, 10 do
        click(tab .. "left")
        frame()
    end
    for _ = 1, 10 do
        if text(info .. "title") == title then break end
        click(tab .. "right")
        frame()
    end
    assert(text(info .. "title") == title, "the tab shows " .. tostring(text(info .. "title")))
end

--- Pages the mission tab to the mission of that title and plays it; returns the battle and its mission controller,
--- of that class.
function modes.play_mission(title, class)
    local tab = modes.mission_tab
    modes.page_mission_tab(title)
    assert(find(tab .. "play"), "the open mission " .. title .. " has no play button")
    click(tab .. "play")
    wait_until(function() return scene() == "HUDMob" end, 90)
    wait_until(function() local battle = steps.battle(); return battle and not battle.isLoadingWorldChanges end, 30)
    local battle = steps.battle()
    assert(battle.gameType == 5, "the battle plays game type " .. battle.gameType)
    local found = all(class)
    assert(#found == 1, #found .. " controllers of the class " .. class)
    return battle, found[1]
end

return modes
