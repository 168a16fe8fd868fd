-- seeds: 2 4
-- A battle royale from the play menu: everybody drops from the camera high over the highlands with a knife, the
-- player seeing the whole map below him on the way down; the loot lies on its places, the bots take it and fight
-- once armed, the zone waits, shrinks and moves stage by stage, hurting whoever stands outside, and the battle ends
-- when at most one is left alive. Then the way leads home. A beginner finds the royale tile locked until its level.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
local tile = "ui/menu/tabs/PLAY_MENU_QD/modes/royale/"
wait_until(function() return find(tile .. "lock") and not find("ui/dialogs/popup_online") end, 10)
assert(text(tile .. "name") == "Royale", "the tile is named " .. tostring(text(tile .. "name")))
assert(text(tile .. "lock/text"):find("6"), "the lock shows " .. tostring(text(tile .. "lock/text")))
-- The tiles scroll sideways: the royale tile is the last of the row.
drag("ui/menu/tabs/PLAY_MENU_QD/modes", -400, 0)
wait(0.5)
screenshot("screenshots/mode_royale_menu.png")
-- Back to the row's start, where the tile that starts the battle lies.
drag("ui/menu/tabs/PLAY_MENU_QD/modes", 400, 0)
wait(0.5)

local pawn, battle = modes.start("battleroyale")
local mode = modes.controller("BattleroyaleController")
local placed = mode.lootCount
assert(placed >= 50, "only " .. placed .. " loot on the map")
assert(mode.lootLeft == placed, "loot was gone before anybody landed")
assert(mode.zoneStages == 5 and mode.zoneStage == 0, "the zone starts at stage " .. mode.zoneStage)
assert(find("battle_ui/hud/top/royale"), "the HUD shows no royale row")
assert(pawn.position.y > 30, "the own pawn starts at " .. pawn.position.y .. ", not high above the map")
assert(pawn.cameraComp.farClip >= 4096, "the drop's camera sees only " .. pawn.cameraComp.farClip .. " units")
-- On the way down the player looks at the map below him.
local at = pawn.position
steps.look_at({x = at.x + 12, y = 0, z = at.z}, 4)
screenshot("screenshots/mode_royale_drop.png")

local seen = {stages = 0, shrunk = false, warned = false, shot = false, zoneShot = false}
local radius = mode.zoneRadius
local waited = 0
while battle.gameProcess ~= 3 do
    wait(1)
    waited = waited + 1
    assert(waited <= 330, "the battle has not ended after " .. waited .. " s")
    if mode.zoneStage > seen.stages then seen.stages = mode.zoneStage end
    if mode.zoneRadius < radius then seen.shrunk = true end
    if pawn.dead and not seen.place and battle.gameProcess ~= 3 then
        local summary = "battle_ui/hud/dead/royale_summary/"
        seen.place = wait_until(function() return find(summary .. "place") and text(summary .. "place") end, 2)
        local place, count = seen.place:match("^(%d+)/(%d+)$")
        assert(place and tonumber(place) >= 2 and tonumber(place) <= tonumber(count),
               "the dead own player is told his place as " .. seen.place)
        assert(text("battle_ui/hud/dead/respawn") == "", "a battle without respawns offers one")
    end
    if not seen.zoneShot and mode.zoneStage >= 1 then
        screenshot("screenshots/mode_royale_zone.png")
        seen.zoneShot = true
    end
    radius = mode.zoneRadius
    if find("battle_ui/hud/top/royale/zone") then
        seen.warned = true
        if not seen.shot and waited > 20 then
            screenshot("screenshots/mode_royale.png")
            seen.shot = true
        end
    end
end
local frags, alive = 0, 0
for _, other in ipairs(all("PlayerScript")) do
    if other.bot then frags = frags + other.frags end
    if not other.dead then alive = alive + 1 end
end
print(string.format("after %d s: zone stage %d, loot taken %d of %d, bots' frags %d, alive at the end %d, own place %s",
                    waited, seen.stages, placed - mode.lootLeft, placed, frags, alive, tostring(seen.place)))
assert(seen.warned, "the zone's countdown never showed")
assert(seen.shrunk and seen.stages >= 1, "the zone never closed")
assert(placed - mode.lootLeft > 0, "nobody took any loot")
assert(frags > 0, "the bots killed nobody")
assert(alive <= 1, alive .. " pawns are alive at the end")
local title = modes.result_title()
assert(title == (pawn.dead and "Defeat" or "Victory"), "the battle ended as " .. tostring(title))
modes.finish()
