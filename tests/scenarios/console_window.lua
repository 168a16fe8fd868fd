-- The console of a signed-in player on a touch screen: a swipe down from the top edge opens its window over the home
-- tab, a command typed into its line runs, and a swipe up closes it again; the frame rate that the command turned on
-- shows in the corner.
local steps = require "steps"
steps.sign_in()

local window = all("GUIConsole")[1]
local holder = all("ObjectsHolderScript")[1]
assert(window.canOpen, "the embedded backend's profile allows the console")
assert(not window.show)

-- One finger from (x, y) by dy window pixels over eight frames.
local function swipe(x, y, dy)
    touch(1, x, y, true)
    frame()
    for step = 1, 8 do
        touch(1, x, y + dy * step / 8, true)
        frame()
    end
    touch(1, x, y + dy, false)
    frame()
end

swipe(640, 10, 600)
assert(window.show, "a swipe down from the top did not open the console")
-- The command line along the bottom takes the keyboard once it is pressed.
touch(2, 300, 684, true)
frame()
touch(2, 300, 684, false)
frame()
type_text("fps")
key("return", true)
frame()
key("return", false)
frame()
assert(holder.showFPS, "the typed command did not run")
screenshot("screenshots/console_open.png")

swipe(640, 600, -400)
assert(not window.show, "a swipe up did not close the console")
wait(1.2)
screenshot("screenshots/console_fps.png")
console("fps")
assert(not holder.showFPS)
