-- The shapes map, reached from the demo: its buttons switch the sky, the sun easing to each preset's intensity first.
load_scene("demo")
frame()
click("demo_ui/links/shapes")
wait_until(function() return scene() == "shapes" end, 1)
key("`", true)  -- frees the pointer that the flying camera captured
frame()
key("`", false)
wait(0.5)
screenshot("screenshots/shapes_day.png")

local presets = all("PromotionManager")[1]
local sun = find("sun")
local function light()
    for _, candidate in ipairs(all("Light")) do
        if candidate.object == sun then return candidate end
    end
end
for _, sky in ipairs({{"sunset", 0.7}, {"night", 0.25}, {"rain", 0.55}, {"day", 1}}) do
    local name, intensity = table.unpack(sky)
    click("shapes_ui/skies/" .. name)
    frame()
    assert(presets.dayState ~= 0, name .. ": the button asked for nothing")
    wait_until(function() return presets.dayState == 0 end, 3)
    assert(math.abs(light().intensity - intensity) <= 0.011, name .. ": the sun shines at " .. light().intensity)
    screenshot("screenshots/shapes_" .. name .. ".png")
end

click("shapes_ui/back")
wait_until(function() return scene() == "demo" end, 1)
