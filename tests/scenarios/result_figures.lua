-- A beginner's teams battle, in which he hunts the bots with his rifle, played to its end, whose result pages are
-- read for every figure that the battle earned: the level page's gain and its bar, the experience page's gain and
-- each weapon's, the statistics page's silver and, back on the home tab, the experience there and the rifle's level
-- in the arsenal. Each page must show the same gain, the one that the home tab's total grew by; with a folder as its
-- argument (ResultFiguresTest), it writes the figures there, for the test to read them against the backend's answer
-- to the battle's report and the weapon experience that it stores. The weapons' heading shows over the weapons that
-- gained.
local steps = require "steps"
local modes = require "modes"
local folder = ...
steps.sign_in()
local silver = "ui/menu/topbar/balances/silver/amount"
local amount = "ui/menu/tabs/home/profile/level/amount"
local silverBefore = tonumber(text(silver))
local expBefore = tonumber(text(amount):match("^(%d+)/"))
local _, battle = modes.start("teams")
modes.after_warmup(modes.controller("TeamShooterController"))
assert(modes.hunt_to_end(battle) > 0, "the own pawn killed nobody")

local menu = "battle_ui/end_screens/EndBattleMenu_NEW/"
local pages = menu .. "frame/pages/"
wait_until(function() return find(menu) end, 30)
local figures = {}
for _, page in ipairs({"statistics", "level", "experience"}) do
    click(menu .. "next")
    wait(3.5)
    assert(find(pages .. page), "next did not turn to the " .. page)
end
-- Back to each page, which then shows its final state.
click("battle_ui/end_screens/EndBattleMenu_NEW/tabs/cells/statistics")
wait(0.5)
figures.silver = tonumber(text(pages .. "statistics/rows/silver/value"))
click("battle_ui/end_screens/EndBattleMenu_NEW/tabs/cells/level")
wait(0.5)
local levelText = text(pages .. "level/bar/gathered")
local levelGain, inside = levelText:match(": (%d+)  %((%d+)/%d+%)")
figures.level = tonumber(levelGain)
click("battle_ui/end_screens/EndBattleMenu_NEW/tabs/cells/experience")
wait(0.5)
figures.experience = tonumber(text(pages .. "experience/bars/player/gathered"):match("^%+(%d+) EXP$"))
local weapons = {}
for _, cell in ipairs(all("EndBattleWeaponCell")) do
    local path = cell.object.path
    if path:sub(1, #pages) == pages then
        local gain = tonumber(text(path .. "/gathered"):match("^%+(%d+) EXP$"))
        assert(gain and gain > 0, "weapon " .. cell.weaponId .. " reads " .. tostring(text(path .. "/gathered")))
        table.insert(weapons, {id = cell.weaponId, gain = gain, level = tonumber(text(path .. "/level"))})
    end
end
assert(#weapons > 0, "the kills gave no weapon experience")
assert(find(pages .. "experience/heading"), "the weapons' heading is hidden over " .. #weapons .. " weapons")
screenshot("screenshots/result_figures_experience.png")
steps.leave_end_screens()
wait_until(function() return find(amount) and text(amount) ~= "" end, 30)
wait(1)
local home = tonumber(text(amount):match("^(%d+)/"))
figures.home = home
print(string.format("figures: level %s experience %s home %s (from %s) silver %s", tostring(figures.level),
    tostring(figures.experience), tostring(home), tostring(expBefore), tostring(figures.silver)))
assert(figures.level and figures.level > 0, "the level page reads " .. tostring(levelText))
assert(figures.level == figures.experience, "the level page's gain " .. figures.level .. " and the experience page's "
    .. tostring(figures.experience))
assert(home - expBefore == figures.level and tonumber(inside) == home,
    "the home tab went from " .. expBefore .. " to " .. home .. " and the level page reads " .. levelText)

-- The arsenal's tile of each weapon that gained shows the level that its cell showed, on the page of its kind: the
-- kills may have been the knife's or a grenade's too.
click("ui/menu/tabs/home/menu_buttons/arsenal")
local grid = "ui/menu/tabs/ARSENAL_QD/products/list/grid/w"
wait_until(function() return find("ui/menu/tabs/ARSENAL_QD/filters/guns") end, 2)
local function page_with(id)
    for _, filter in ipairs({"guns", "pistols", "melee", "grenades"}) do
        click("ui/menu/tabs/ARSENAL_QD/filters/" .. filter)
        wait(0.3)
        if find(grid .. id) then return end
    end
end
for _, weapon in ipairs(weapons) do
    page_with(weapon.id)
    assert(find(grid .. weapon.id), "weapon " .. weapon.id .. " has no tile in the arsenal")
    local tile = text(grid .. weapon.id .. "/level/value")
    assert(tile == "Lv " .. weapon.level, "weapon " .. weapon.id .. "'s tile reads " .. tostring(tile) ..
        " after its cell's level " .. weapon.level)
end

if folder then
    local file = assert(io.open(folder .. "/figures", "w"))
    file:write(string.format("%d %d %d %d\n", figures.level, home, figures.silver, silverBefore))
    for _, weapon in ipairs(weapons) do file:write(string.format("%d %d\n", weapon.id, weapon.gain)) end
    file:close()
end
