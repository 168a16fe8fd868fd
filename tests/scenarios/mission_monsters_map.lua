-- A mission is won by finding its monsters: from the first moment the minimap marks each living monster of the
-- dockyard, those beyond the window's edge at the edge, in the direction to walk.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local tab = "ui/menu/tabs/MISSIONS_QD/"
local info = tab .. "card/info/"
local function open_tab()
    if find(tab .. "card") then return end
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
        if find(tab .. "card") then return true end
        click("ui/menu/tabs/PLAY_MENU_QD/missions")
        wait(0.5)
    end, 15)
    frame()
end

--- Pages the tab to the mission of that title and plays it; returns the own pawn, the battle and the mode.
local function play(title, class)
    open_tab()
    for _ = 1, 10 do
        if text(info .. "title") == title then break end
        click(tab .. "right")
        frame()
    end
    assert(text(info .. "title") == title, "the tab shows " .. tostring(text(info .. "title")))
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


local battle = play("Dockyard Cleanup", "MissionKillNMonsters")
local pawn = wait_until(steps.own_pawn, 30)
local map = all("velk::MiniMap")[1]
assert(map, "the mission's HUD has no minimap")
local function living()
    local count = 0
    for _, monster in ipairs(all("MonsterScript")) do
        if not monster.dead then count = count + 1 end
    end
    return count
end
local function marked()
    local count = 0
    for _, sprite in ipairs(all("Sprite")) do
        local c = sprite.color
        if sprite.object.path:find("minimap/view/", 1, true) and sprite.alpha > 0 and c and
            math.abs(c[1] - map.monsterColor[1]) < 0.01 and math.abs(c[2] - map.monsterColor[2]) < 0.01 then
            count = count + 1
        end
    end
    return count
end
wait_until(function() return living() > 0 end, 20)
frame()
assert(marked() == living(), "the minimap marks " .. marked() .. " of " .. living() .. " monsters")
screenshot("screenshots/mission_monsters_map.png")
