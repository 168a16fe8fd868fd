-- The oasis in its practice battle: the sun's flare takes its brightness from the local player's camera, and it
-- glows where the sun stands when the pawn looks up at it from the open ground.
load_scene("oasis")
wait(2)
local pawn = all("PlayerScript")[1]
pawn.object.position = {30, 2.6, 30}
-- About 205 degrees round, at 0.066 degrees a pixel, to face the sun, then up at it.
for _ = 1, 67 do
    mouse(-35, 0)
    frame()
end
pawn.rotationXmouseY = 45
wait(0.3)
local flare = all("LensFlare")[1]
assert(flare.enabled, "the sun's flare is off")
assert(flare.brightness > 0.7 and flare.brightness < 0.95, "the sun's flare shines at " .. flare.brightness)
screenshot("screenshots/oasis_sun.png")
