-- A dynamic room: the quick match opens its lobby, the vote chooses the game type, and the battle that follows is
-- ruled by that type's mode controller; its own end leads home.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
steps.open_play_online()
click("ui/menu/tabs/PLAY_MENU_QD/quick")
wait_until(function() return scene() == "Lobby" end, 30)
-- Each game type of the vote shows one icon: the icon face's glyph, or the knife drawn for knives.
for i = 0, 3 do
    local button = "ui/lobby/right/vote/modes/mode" .. i .. "/"
    if find(button .. "name") then
        local knives = text(button .. "name") == "Knives"
        assert((find(button .. "picture") ~= nil) == knives and (find(button .. "icon") ~= nil) ~= knives,
               text(button .. "name") .. "'s vote shows the wrong icon")
    end
end
click("ui/lobby/right/vote/modes/mode1")
wait_until(function() return text("ui/lobby/right/vote/modes/mode1/count") == "1" end, 2)
local voted = all("DynamicBehabiour")[1].bestMode
wait_until(function() return scene() == "HUDMob" and #all("BattleControllerScript") == 1 end, 60)
local battle = steps.battle()
wait_until(function() return not battle.isLoadingWorldChanges end, 30)
wait_until(steps.own_pawn, 60)
assert(battle.gameType == voted, "voted for game type " .. voted .. ", but the battle plays " .. battle.gameType)
local classes = {[2] = "ShooterController", [4] = "TeamShooterController", [10] = "GunGameController",
    [11] = "KnivesController", [12] = "TeamSniperController", [14] = "RandomController", [15] = "DuelController"}
assert(classes[voted], "the vote chose game type " .. voted .. ", which has no controller here")
local mode = modes.controller(classes[voted])
modes.after_warmup(mode)
wait(1)
screenshot("screenshots/mode_dynamic.png")
-- The battle of the voted type runs to its own end, with the bots' kills, and leads home.
local played = modes.play_to_end(battle, 600)
print("game type " .. voted .. ", bots' best frags " .. played.bots[1].frags .. ", after " .. played.seconds .. " s")
local title = modes.result_title()
assert(({Victory = true, Defeat = true, Draw = true})[title], "the battle ended as " .. tostring(title))
modes.finish()
