-- seeds: 1
-- Survival alone, from the play menu, with the starter loadout: the countdown starts once the map is in, the first
-- wave's monsters come out of their gates, walk the map to the player and the supply car and strike, and the player
-- shoots them down; the battle of one wave is won by the mode's own rule when that wave is over. On the way no monster
-- that chases stands in one place for 10 s, and none floats: each walks on the ground of the map.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
-- The play menu's tile, at the end of the row, waits for the beginner's third level.
click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
local tile = "ui/menu/tabs/PLAY_MENU_QD/modes/survival/"
wait_until(function() return find(tile .. "lock") and not find("ui/dialogs/popup_online") end, 10)
assert(text(tile .. "name") == "Survival", "the tile is named " .. tostring(text(tile .. "name")))
assert(text(tile .. "lock/text"):find("3"), "the lock shows " .. tostring(text(tile .. "lock/text")))
drag("ui/menu/tabs/PLAY_MENU_QD/modes", -900, 0)
wait(0.5)
screenshot("screenshots/mode_survival_menu.png")
drag("ui/menu/tabs/PLAY_MENU_QD/modes", 900, 0)
wait(0.5)
local pawn, battle = modes.start("survival")
local mode = modes.controller("Survival")
assert(mode.hasAmmoCar, "the map has no supply car")
mode.survivalMaxWave = 1
assert(find("battle_ui/hud/top/survival"), "the HUD shows no survival row")
wait_until(function() return mode.state == 1 end, 10)
assert(find("battle_ui/hud/wave_banner"), "no banner shows the new wave")
assert(text("battle_ui/hud/wave_banner/text") == "Wave 1", "the banner reads " .. tostring(text("battle_ui/hud/wave_banner/text")))
screenshot("screenshots/mode_survival_wave.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/mode_survival_wave_1080.png")
window_size(1280, 720)
frame()

-- Per monster, by its view id: where it last moved on, and when.
local tracks, met, struck, shots = {}, 0, false, 0
local function watch()
    -- A thinking monster's next thought is at most 0.7 s ahead of the game clock.
    local now = 0
    for _, monster in ipairs(all("MonsterScript")) do now = math.max(now, monster.nextThink - 0.7) end
    if now <= 0 then return end
    for _, monster in ipairs(all("MonsterScript")) do
        local p = monster.position
        if not monster.isDead and p.y > -100 then
            local track = tracks[monster.onlineId]
            if not track then
                track = {at = p, since = now}
                tracks[monster.onlineId] = track
                met = met + 1
            end
            if monster.monsterBhv == 2 then struck = true end
            local moved = (p.x - track.at.x) ^ 2 + (p.z - track.at.z) ^ 2 > 0.25
            if moved or monster.monsterBhv ~= 1 then track.at, track.since = p, now end
            assert(now - track.since < 10, "a monster has stood at " .. p.x .. " " .. p.z .. " for 10 s")
            -- The ground of the depot is at 0.5 and its decks at 3.5, those of the outpost a unit higher.
            local level = (p.y - 0.5) % 1
            assert(math.min(level, 1 - level) < 0.3 or monster.monsterBhv ~= 1, "a monster walks at the height " .. p.y)
        end
    end
end
local waited = 0
-- The player holds fire until a monster has reached him or the car and struck.
while not struck and not pawn.dead and battle.gameProcess ~= 3 do
    watch()
    wait(0.25)
    waited = waited + 0.25
    assert(waited < 120, "no monster came near enough to strike")
end
local struck_health = pawn.health
local tries, last_id, last_health, misses = 0, nil, nil, 0
waited = 0
while mode.state == 1 and not pawn.dead and battle.gameProcess ~= 3 do
    watch()
    local target = modes.nearest_monster(pawn)
    if target then
        local p = target.position
        local head = target.head and target.head.position or {x = p.x, y = p.y + 1.6, z = p.z}
        if shots == 0 then
            print("first target at " .. p.x .. " " .. p.y .. " " .. p.z .. ", own pawn at " .. pawn.position.x .. " " ..
                  pawn.position.y .. " " .. pawn.position.z)
            screenshot("screenshots/mode_survival_first.png")
        end
        -- A monster at arm's length swings about faster than a fine aim follows, so a near one is aimed at loosely.
        local near = (p.x - pawn.position.x) ^ 2 + (p.z - pawn.position.z) ^ 2 < 9
        local aim = near and {x = p.x, y = p.y + 1, z = p.z} or {x = head.x, y = head.y + 0.1, z = head.z}
        tries = tries + 1
        if tries == 600 then
            screenshot("screenshots/mode_survival_stuck.png")
            for _, m in ipairs(all("MonsterScript")) do
                print(m.object.name .. " at " .. m.position.x .. " " .. m.position.y .. " " .. m.position.z .. " bhv " ..
                      m.monsterBhv .. " dead " .. tostring(m.isDead) .. " health " .. m.health)
            end
            print("kills " .. mode.survivalKilledMonsters .. " of " .. mode.survivalMonstersPerWave .. " pawn at " ..
                  pawn.position.x .. " " .. pawn.position.z)
        end
        assert(tries < 600, "the wave was not over after 600 aims")
        -- A monster behind the car is out of the player's line of fire: he walks round to its other side.
        if target.onlineId == last_id and target.health == last_health then
            misses = misses + 1
        else
            last_id, last_health, misses = target.onlineId, target.health, 0
        end
        if misses >= 10 then
            local car = all("AmmoCar")[1]
            local dx, dz = p.x - car.position.x, p.z - car.position.z
            local d = math.max(math.sqrt(dx * dx + dz * dz), 0.1)
            pcall(steps.walk_to, {x = p.x + dx / d * 4, y = p.y, z = p.z + dz / d * 4}, 1)
            misses = 0
        end
        if pcall(steps.look_at, aim, near and 4 or 0.6) then
            button(0, true)
            frame()
            button(0, false)
            frame()
            shots = shots + 1
        end
        if shots == 12 then screenshot("screenshots/mode_survival_fight.png") end
    else
        wait(0.25)
        waited = waited + 0.25
    end
    assert(waited < 120, "the wave did not come")
end
print("monsters met " .. met .. ", killed " .. mode.survivalKilledMonsters .. " of " .. mode.survivalMonstersPerWave ..
      ", shots " .. shots .. ", own health " .. struck_health .. " after the first blows and " ..
      tostring(pawn.health) .. " at the end")
assert(not pawn.dead, "the player fell in the first wave")
assert(mode.survivalKilledMonsters >= mode.survivalMonstersPerWave and mode.survivalMonstersPerWave > 0,
       "the wave ended after " .. mode.survivalKilledMonsters .. " kills")
wait_until(function() return battle.gameProcess == 3 end, 20)
-- Survival has no teams: the banner shows no team score, and the board counts the player's monsters.
local band = "battle_ui/end_screens/EndScreen/win/band/"
wait_until(function() return find(band .. "title") end, 5)
assert(not find(band .. "points") or text(band .. "points") == "", "survival's banner reads " ..
       tostring(find(band .. "points") and text(band .. "points")))
assert(modes.result_title() == "Victory", "the battle ended as " .. tostring(modes.result_title()))
local row
for _, each in ipairs(all("TabRow")) do
    if each.object.path:find("^battle_ui/end_screens/EndBattleMenu_NEW/frame/pages/scores/board/survival/") then
        row = each.object.path
    end
end
assert(row and text(row .. "/frags") == tostring(mode.survivalKilledMonsters),
       "the board counts " .. tostring(row and text(row .. "/frags")) .. " of " .. mode.survivalKilledMonsters .. " kills")
modes.finish()
