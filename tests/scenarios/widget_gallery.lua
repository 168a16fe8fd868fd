-- The gallery of every widget, reached from the demo's button: buttons are clicked, a disabled one is not, toggles
-- switch within their group and as tabs, a name is typed and submitted, a slider is dragged and the list is scrolled.
load_scene("demo")
local function component(type, path)
    for _, found in ipairs(all(type)) do
        if found.object.path == path then return found end
    end
    error("no " .. type .. " at " .. path)
end

frame()
click("demo_ui/links/widgets")
wait_until(function() return scene() == "widget_gallery" end, 1)
frame()
screenshot("screenshots/widget_gallery.png")

click("ui/buttons/play")
assert(text("ui/buttons/status") == "Play clicked", text("ui/buttons/status"))
click("ui/buttons/shop")
assert(text("ui/buttons/status") == "Play clicked", "a disabled button took a click")

local easy, hard = component("Toggle", "ui/forms/easy"), component("Toggle", "ui/forms/hard")
assert(easy.value and not hard.value)
click("ui/forms/hard")
assert(hard.value and not easy.value, "the toggles of a group are not exclusive")

click("ui/forms/name")
type_text("Ada")
key("return", true)
frame()
key("return", false)
frame()
assert(component("TextInput", "ui/forms/name").value == "Ada")
assert(text("ui/buttons/status") == "Name submitted", text("ui/buttons/status"))

local first, third = component("Toggle", "ui/tabs/tab_bar/tabs/first"), component("Toggle", "ui/tabs/tab_bar/tabs/third")
click("ui/tabs/tab_bar/tabs/third")
assert(third.value and not first.value, "the tabs did not switch")

local function target(path)
    for _, found in ipairs(targets()) do
        if found.path == path then return found end
    end
end
assert(target("ui/buttons/play").enabled and not target("ui/buttons/shop").enabled, "targets() tells no state")
assert(target("ui/forms/name").kind == "input", "the name field is no input to targets()")

local volume = component("Slider", "ui/forms/volume")
local before = volume.value
drag("ui/forms/volume/thumb", -120, 0)
assert(volume.value < before - 0.2, "the slider did not follow the drag: " .. volume.value)

local rows = find("ui/lists/list/window/rows")
local top = rows.position.y
drag("ui/lists/list/window/rows/row3", 0, -150)
wait(1)
assert(rows.position.y ~= top, "the list did not scroll")
dump()
screenshot("screenshots/widget_gallery_used.png")
