-- seeds: 1
-- Survival's other end: the monsters of the first wave go for the supply car as for any player, the master counts
-- their blows against it, and once it is destroyed the car burns out and the battle is lost by the mode's own rule,
-- though the player still stands. The car starts nearly spent, so that a few blows finish it.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("survival")
local mode = modes.controller("Survival")
local car = all("AmmoCar")[1]
assert(car and mode.hasAmmoCar, "the map has no supply car")
car.health = 40
-- The player stands by the car and fights nobody.
wait_until(function() return mode.state == 1 end, 10)
local struck = false
local waited = 0
while not car.dead and battle.gameProcess ~= 3 do
    for _, monster in ipairs(all("MonsterScript")) do
        local target = monster.targetPlayer
        if target and target.name == "ammo car" and monster.monsterBhv == 2 then struck = true end
    end
    if not struck and car.health < 40 then struck = true end
    wait(0.25)
    waited = waited + 0.25
    assert(waited < 120, "the car still stands at " .. car.health)
end
print("the car fell after " .. waited .. " s of the wave; the player has " .. tostring(pawn.health))
assert(struck, "no monster struck the car")
assert(car.dead, "the battle ended with the car whole")
wait_until(function() return battle.gameProcess == 3 end, 10)
-- Survival has no teams: the result banner shows no team score, and the board lists the player.
local band = "battle_ui/end_screens/EndScreen/lose/band/"
wait_until(function() return find(band .. "title") end, 5)
assert(not find(band .. "points") or text(band .. "points") == "", "survival's banner reads " ..
       tostring(find(band .. "points") and text(band .. "points")))
screenshot("screenshots/mode_survival_car.png")
assert(modes.result_title() == "Defeat", "the battle ended as " .. tostring(modes.result_title()))
local board = "battle_ui/end_screens/EndBattleMenu_NEW/frame/pages/scores/board/"
local rows = {}
for _, row in ipairs(all("TabRow")) do
    if row.object.path:find("^" .. board) then table.insert(rows, row.object.path) end
end
assert(find(board .. "survival") and not find(board .. "team") and #rows == 1,
       "survival's board has " .. #rows .. " rows" .. (find(board .. "team") and " and teams" or ""))
assert(text(rows[1] .. "/name") ~= "" and text(rows[1] .. "/deaths") == "0",
       "the player's row reads " .. tostring(text(rows[1] .. "/name")) .. ", " .. tostring(text(rows[1] .. "/deaths")))
screenshot("screenshots/mode_survival_car_scores.png")
modes.finish()
