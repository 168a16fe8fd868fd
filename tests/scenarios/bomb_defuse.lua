-- seeds: 2
-- The own player plants and defuses the bomb as a newcomer would, with the keys and the mouse.
-- In a round in which he has taken up the bomb on the red side, it is in his hands in quick slot 6; he walks to the
-- round's bomb site and holds fire: the bar counts the five seconds of the plant down, letting go for 0.6 s loses it,
-- and holding fire again plants the bomb from the beginning, which puts his gun back in his hands. In a round on the blue side, once a red bot has planted the bomb, he walks to it, aims at it and holds
-- E: the bar counts the five seconds down, a pause of 0.6 s loses the defuse, and holding E again defuses it, which
-- wins the round for the blue side; the blue bots stand by from the start of that round, and all bots once the bomb
-- is down. On the blue side he also buys a revolver with the start money in the freeze time.
-- Nobody's shots wound him, and he is put a few steps from where he goes; the HUD is shot at each step.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("bomb")
local mode = modes.controller("BombController")
modes.after_warmup(mode)
window_size(1280, 720)
local hud = "battle_ui/hud/alive/"

-- Switches off the bots' brains, of one team or of all.
local function stand_by(team)
    for _, brain in ipairs(all("BombBotScript")) do
        if team == nil or brain.team == team then brain.enabled = false end
    end
end

-- Holds E for a while; the bar reads the seconds left of the plant or the defuse.
local function hold(seconds)
    key("e", true)
    wait(seconds)
end

-- Holds fire for a while, with the bomb in hand.
local function hold_fire(seconds)
    button(0, true)
    wait(seconds)
end

local BOMB = 61  -- the bomb's row of the weapon table

local function plant()
    local round = mode.round
    battle.damegeDelay = 100000
    wait_until(function() return not mode.isPreparing end, 15)
    local own = steps.own_pawn()
    assert(own.currentWeapon == BOMB, "the carrier holds weapon " .. own.currentWeapon .. ", not the bomb")
    steps.walk_last_steps(mode.targetPlant, 0.6)
    assert(find(hud .. "use"), "no plant prompt at the bomb site")
    print("prompt: " .. tostring(text(hud .. "use/text")))
    screenshot("screenshots/bomb_in_hand.png")
    local bomb = mode.bomb
    hold(1)
    key("e", false)
    assert(not bomb.planting, "the use key plants")
    hold_fire(2)
    assert(bomb.planting, "holding fire at the site does not plant")
    assert(find(hud .. "activity/progress"), "no plant bar")
    assert(text(hud .. "activity"):find("^3 seconds left$"), "the bar reads " .. tostring(text(hud .. "activity")))
    screenshot("screenshots/bomb_plant.png")
    button(0, false)
    wait(0.6)
    assert(not bomb.planting, "a pause of 0.6 s keeps the plant")
    hold_fire(4.6)
    assert(not bomb.planted, "the count did not start again after the pause")
    wait_until(function() return bomb.planted end, 1)
    button(0, false)
    assert(mode.bomber == nil, "the bomb is still carried once planted")
    assert(own.currentWeapon ~= BOMB and own.currentWeapon >= 0, "the planter holds " .. own.currentWeapon)
    -- The countdown runs on the HUD's clock and the marker floats over the bomb: he steps back to see them.
    key("s", true)
    wait(1.5)
    key("s", false)
    steps.look_at(bomb.position, 2)
    screenshot("screenshots/bomb_planted.png")
    battle.damegeDelay = 3
    wait_until(function() return mode.round ~= round end, 70)
    print("after the own plant the round ended as " .. mode.lastRoundEnd)
    -- It explodes, is defused or the blue side falls; the round's clock no longer ends it.
    assert(mode.lastRoundEnd ~= 3, "the clock ended a round with the bomb planted")
end

-- The tiles of the shop's page whose price shows beside a picture; each price keeps clear of its picture.
local function priced_pictures(shop)
    local priced = 0
    for _, tile in ipairs(all("ShopItem")) do
        local path = tile.object.path
        if path:find("^" .. shop .. "products/grid/") and find(path .. "/picture") and find(path .. "/count") then
            local price, picture = rect(path .. "/count"), rect(path .. "/picture")
            local apart = price.x >= picture.x + picture.width or price.y >= picture.y + picture.height or
                          picture.x >= price.x + price.width or picture.y >= price.y + price.height
            assert(apart, "the price " .. text(path .. "/count") .. " lies over the picture of " .. path)
            priced = priced + 1
        end
    end
    return priced
end

-- In the freeze time the round money buys: the start money, at the battle's start or given back by the side swap,
-- pays for the revolver, not for a rifle.
local function shop()
    local shop = "battle_ui/battle_menus/battle_shop/frame/"
    key("b", true)
    frame()
    key("b", false)
    frame()
    assert(find(shop .. "products/grid"), "B does not open the shop")
    assert(text(shop .. "money") == "800$", "the shop shows the money as " .. tostring(text(shop .. "money")))
    -- A melee weapon's kind is a knife, not the icon face's scissors.
    assert(find(shop .. "slots/melee/kind_picture") and not find(shop .. "slots/melee/kind"), "the melee slot shows no knife")
    for _, label in ipairs(all("Label")) do
        assert(label.text ~= "content_cut", "scissors at " .. label.object.path)
    end
    click(shop .. "slots/main")
    frame()
    assert(find(shop .. "products/grid/w2/lock"), "the burst rifle is not locked at 800")
    click(shop .. "slots/secondary")
    frame()
    print("revolver: " .. tostring(text(shop .. "products/grid/w19/count")))
    click(shop .. "products/grid/w19")
    frame()
    assert(text(shop .. "money") == "100$", "the revolver left " .. tostring(text(shop .. "money")))
    -- The pistol, now too dear, shows its price in red beside its picture.
    assert(priced_pictures(shop) >= 1, "the pistols' page shows no price beside a picture")
    screenshot("screenshots/bomb_shop.png")
    click(shop .. "done")
    frame()
    assert(text(hud .. "shop_money/value") == "100$", "the HUD shows the money as " ..
           tostring(text(hud .. "shop_money/value")))
end

local function defuse()
    local round = mode.round
    battle.damegeDelay = 100000
    local bomb = mode.bomb
    -- The own side stands by while the red bots carry the bomb to its site and plant it.
    stand_by(1)
    wait_until(function() return bomb.planted or mode.round ~= round end, 90)
    if not bomb.planted then return false end
    -- The planter steps away from the bomb to cover it before the brains stop.
    wait(3)
    stand_by()
    assert(mode.bombFound, "the blue side does not know where the planted bomb is")
    steps.walk_last_steps(bomb.position, 0.9)
    steps.look_at(bomb.position, 2)
    assert(find(hud .. "use"), "no use prompt over the bomb")
    hold(2)
    assert(bomb.defusing, "holding E does not defuse")
    assert(find(hud .. "activity/progress"), "no defuse bar")
    assert(text(hud .. "activity"):find("^3 seconds left$"), "the bar reads " .. tostring(text(hud .. "activity")))
    screenshot("screenshots/bomb_defuse.png")
    key("e", false)
    wait(0.6)
    assert(not bomb.defusing, "a pause of 0.6 s keeps the defuse")
    hold(4.6)
    assert(not bomb.disarmed, "the count did not start again after the pause")
    wait_until(function() return bomb.disarmed end, 1)
    key("e", false)
    wait_until(function() return mode.round ~= round end, 5)
    assert(mode.lastRoundEnd == 1, "the round ended as " .. mode.lastRoundEnd)
    battle.damegeDelay = 3
    return true
end

local planted, defused, shopped = false, false, false
local round = nil
while battle.gameProcess ~= 3 and not (planted and defused) do
    wait_until(function() return mode.round ~= round and battle.gameProcess == 1 or battle.gameProcess == 3 end, 120)
    if battle.gameProcess == 3 then break end
    round = mode.round
    -- The pawn's restart at its spawn comes back from the server, and the bomb is taken up there.
    wait(1)
    pawn = steps.own_pawn()
    if pawn and pawn.team == 0 and not planted and mode.bomber == pawn then
        plant()
        planted = true
    elseif pawn and pawn.team == 1 and not defused then
        if not shopped and mode.isPreparing and text(hud .. "shop_money/value") == "800$" then
            shop()
            shopped = true
        end
        defused = defuse()
    end
end
assert(planted, "the player never had the bomb on the red side")
assert(defused, "the player never defused the bomb on the blue side")
assert(shopped, "the player never shopped with the start money on the blue side")
modes.leave()
