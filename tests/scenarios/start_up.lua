-- The real game from its first scene on a fresh data folder: the first-run agreement asks once, the title shows
-- during the waits, the platform signs in through the publisher's SDK against the embedded backend, the profile
-- loads and the main menu is asked for.
local steps = require "steps"
-- A first visit would go on to the tutorial, which the scenario tutorial walks; this one ends on the menu.
pref("tutorial", 99)
local has_menu = steps.scene_exists("MainMenu")
if not has_menu then
    expect_error('There is no scene "MainMenu"')
    expect_error('There is no scene "MainMenu"')
end

frame()
assert(scene() == "Start", scene())
local agree = "ui/agreement/terms/frame/agree"
wait_until(function() return find(agree) end, 1)
assert(text("ui/agreement/terms/frame/title") == "Before you play")
screenshot("screenshots/start_up_agreement.png")
click(agree)
frame()
assert(not find(agree) and find("ui/agreement/waiting"), "the wait after the agreement shows no title")
-- A shooter in which nobody builds: its title says what the player does.
assert(text("ui/agreement/title/tagline") == "Aim. Fight. Win.", "the title's line reads " .. tostring(text("ui/agreement/title/tagline")))
screenshot("screenshots/start_up_title.png")

-- The entry scene's own agreement passes by itself, as the player agreed already.
wait_until(function() return scene() == "Entry" end, 4)
wait_until(function() return find("ui/GDPRMenu/waiting") end, 1)
assert(not find("ui/GDPRMenu/terms"), "a returning player was asked again")
local loader = all("LoadParamsScript")[1]
wait_until(function() return not loader.isPending end, 10)
screenshot("screenshots/start_up_signed_in.png")
if has_menu then
    wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home") end, 2)
    screenshot("screenshots/start_up_home.png")
else
    wait(0.5)
    assert(scene() == "Entry")
end

-- The console's relogin loads the profile once more, through the relogin scene, as the login kind is stored.
console("relogin")
wait_until(function() return scene() == "ReloginChina" end, 2)
loader = all("LoadParamsScript")[1]
wait_until(function() return not loader.isPending end, 10)
screenshot("screenshots/start_up_relogin.png")
if has_menu then wait_until(function() return scene() == "MainMenu" end, 2) else wait(0.5) end
