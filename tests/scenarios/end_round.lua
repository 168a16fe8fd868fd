-- seeds: 1
-- The screens between the rounds of a bomb battle. The first round's clock runs out: the round screen names how the
-- round ended, counts the five seconds down to the next round and goes when it begins, and the battle plays on. At the
-- end of the second round the player takes the results instead: the competitive summary (rating, kills, deaths and
-- their ratio, the league), then the round summary with its experience bar filling, and leaving it (through the
-- level-up dialog when a level was gained) comes back to the home tab. Each screen is shot at 1280x720 and 1920x1080.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("bomb")
local mode = modes.controller("BombController")
modes.after_warmup(mode)
window_size(1280, 720)
local screens = "battle_ui/end_screens/"

local picture = steps.pictures("screenshots/end_round_")
local round_screen = screens .. "EndRoundPVP/band/"

-- The HUD's centre message is there when its panel is drawn at all.
local function message_shows()
    for _, panel in ipairs(all("Sprite")) do
        if panel.object.path == "battle_ui/hud/messages" then return panel.alpha > 0 end
    end
    return false
end

-- Ends the round by its clock, once the round's first seconds, in which no end is taken, are over.
local function end_round()
    local round = mode.round
    wait_until(function() return battle.gameProcess == 1 and not mode.isPreparing end, 40)
    wait(6)
    wait_until(function()
        if mode.round ~= round then return true end
        battle.gameEndTime = 0
    end, 20)
end

end_round()
wait_until(function() return find(round_screen .. "title") end, 2)
assert(text(round_screen .. "title") == "Round over", "the round screen reads " .. tostring(text(round_screen .. "title")))
local caption = text(round_screen .. "caption")
assert(caption:find("clock ran out") or caption:find("held"), "the round's end reads " .. tostring(caption))
local seconds = tonumber(text(round_screen .. "countdown/seconds"))
assert(seconds and seconds >= 4 and seconds <= 5, "the countdown reads " .. tostring(text(round_screen .. "countdown/seconds")))
assert(not message_shows(), "the HUD's message shows beside the round screen")
picture("screen")
wait(2)
assert(tonumber(text(round_screen .. "countdown/seconds")) < seconds, "the countdown stands still")
wait_until(function() return not find(screens .. "EndRoundPVP") end, 5)
-- The battle plays on: the next round starts with the own pawn alive in it.
wait_until(function() return battle.gameProcess == 1 end, 10)
local own = wait_until(function() local p = steps.own_pawn(true); return p and not p.dead and p end, 20)
assert(battle.endGame == false, "the battle ended with the round")
wait(3)
assert(steps.own_pawn(true), "the own pawn is gone in the next round")

end_round()
wait_until(function() return find(round_screen .. "continue") end, 2)
click(round_screen .. "continue")
local competitive = screens .. "konec_raunda_COMPETITIVE/frame/body/"
wait_until(function() return find(competitive .. "kd") end, 2)
assert(not find(screens .. "EndRoundPVP"), "the round screen stays over the summary")
assert(text(competitive .. "kills"):find("^Kills: %d+$"), "kills read " .. text(competitive .. "kills"))
assert(text(competitive .. "deaths"):find("^Deaths: %d+$"), "deaths read " .. text(competitive .. "deaths"))
assert(text(competitive .. "kd"):find("^Kills per death: %d+%.%d%d$"), "the ratio reads " .. text(competitive .. "kd"))
assert(text(competitive .. "rating"):find("^Your rating: %-?%d+%(%+?%-?%d+%)$"), "the rating reads " .. text(competitive .. "rating"))
assert(text(competitive .. "rank") ~= "", "no league is named")
-- The summary lies over the middle of the HUD: the round's message beneath it does not show through.
assert(not message_shows(), "the HUD's message shows under the ranked results: " ..
       tostring(text("battle_ui/hud/messages/text")))
picture("competitive")
-- Taking the results cancels the next round's screen change; the summary stays up past it.
wait(6)
assert(find(competitive .. "ok"), "the summary went with the countdown")
click(competitive .. "ok")

local summary = screens .. "konec_raunda_NEW/frame/body/"
wait_until(function() return find(summary .. "leave") end, 2)
assert(text(summary .. "caption") ~= "", "the summary has no caption")
assert(text(summary .. "rows/time/value"):find("^%d+s$"), "the time reads " .. text(summary .. "rows/time/value"))
assert(text(summary .. "rows/frags/value"):find("^%d+$"), "frags read " .. text(summary .. "rows/frags/value"))
wait(3.5)
assert(text(summary .. "level/exp"):find("^Experience: %d+  %(%d+/%d+%)$"), "the experience reads " .. text(summary .. "level/exp"))
assert(text(summary .. "level/name"):find("^Level %d+$"), "the level reads " .. text(summary .. "level/name"))
picture("summary")
click(summary .. "leave")
wait_until(function()
    if scene() == "MainMenu" and find("ui/menu/tabs/home") then return true end
    local levelup = screens .. "dialog_levelup/frame/body/continue"
    if find(levelup) then click(levelup) end
    wait(0.5)
end, 60)
steps.close_video_offers()
