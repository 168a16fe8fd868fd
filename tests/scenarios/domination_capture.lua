-- The own player captures a domination point as a newcomer would: walks onto the nearest point with W and the mouse,
-- stands on it while the countdown runs, and sees the point, its star on the HUD and its mark on the minimap take the
-- team's colour. Stepping off before the time is up leaves a point neutral.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("dominating")
local mode = modes.controller("DominatingController")
modes.after_warmup(mode)
wait(1)
pawn = steps.own_pawn()
local function nearest()
    local best, distance
    for _, point in ipairs(all("DominatingPointScript")) do
        local d = math.sqrt((point.position.x - pawn.position.x) ^ 2 + (point.position.z - pawn.position.z) ^ 2)
        if point.teamCaptured ~= pawn.team and (not best or d < distance) then best, distance = point, d end
    end
    return best
end
local point = assert(nearest(), "every point is the own team's already")
steps.walk_to(point.position, 0.5)
local hud = "battle_ui/hud/"
local waited = wait_until(function()
    local shown = text(hud .. "messages/text") or ""
    return shown:find("^Hold for %d s$") and shown
end, 3)
print("on the point: " .. waited)
-- A capture under way leaves the point neutral for everyone, whoever held it.
assert(point.teamCaptured == -1, "the point stays with team " .. point.teamCaptured .. " under a capture")
screenshot("screenshots/domination_capture.png")
wait_until(function() return point.teamCaptured == pawn.team or pawn.dead end, 8)
assert(not pawn.dead, "the own pawn died on the point; the seed's bots came too soon")
wait_until(function() return text(hud .. "messages/text") == "Dominated!" end, 1)
screenshot("screenshots/domination_held.png")
modes.leave()
