-- The menus of the practice battle on the oasis: Escape opens the game menu, whose leave question can be declined,
-- and B opens the loadout shop, where the melee slot of the first set takes the axe and keeps it while the player
-- looks at the other sets. Both screens are looked at in 1280x720 and 1920x1080.
local steps = require "steps"
local pawn = steps.practice_battle()
wait(1)

local tap = steps.tap

local menus = "battle_ui/battle_menus/"
local menu = menus .. "game_menu/"
tap("escape")
assert(find(menu .. "actions/list/resume"), "Escape does not open the game menu")
assert(find(menu .. "actions/list/team") == nil, "a practice battle offers a team change")
screenshot("shots/battle_menus_game.png")

click(menu .. "actions/list/leave")
frame()
assert(find(menu .. "EXIT_MENU/frame/body/stay"), "leaving asks no question")
click(menu .. "EXIT_MENU/frame/body/stay")
frame()
assert(find(menu .. "EXIT_MENU") == nil and find(menu .. "actions"), "staying closes more than the question")
tap("escape")
assert(find(menu .. "actions") == nil, "Escape does not resume the battle")

local shop = menus .. "battle_shop/frame/"
tap("b")
assert(find(shop .. "products/grid"), "B does not open the shop")
frame()
assert(find(shop .. "timer") == nil, "a timer bar that tells nothing lies under the title")
assert(find(shop .. "products/grid/w5"), "the main page does not offer the assault rifle")
assert(find(shop .. "products/grid/w11") == nil, "the main page offers the axe")
-- At rest the products' view shows whole tiles: no name is cut by its edge.
local view = rect(shop .. "products")
local whole = 0
for _, tile in ipairs(all("ShopItem")) do
    local path = tile.object.path
    if path:find("battle_shop/frame/products/grid/", 1, true) and find(path .. "/name") then
        local name = rect(path .. "/name")
        local inside = name.y >= view.y and name.y + name.height <= view.y + view.height
        local outside = name.y >= view.y + view.height
        assert(inside or outside, "the products' view cuts the name of " .. path)
        if inside then whole = whole + 1 end
    end
end
assert(whole >= 16, "the products' view shows " .. whole .. " whole tiles")
-- A slot whose page offers nothing says so, instead of an empty grid; one that offers something does not.
local function tiles()
    local count = 0
    for _, tile in ipairs(all("ShopItem")) do
        if tile.object.path:find("battle_shop/frame/products/grid/", 1, true) then count = count + 1 end
    end
    return count
end
click(shop .. "slots/killstreak")
frame()
assert(tiles() == 0, "the kill-streak page offers " .. tiles() .. " weapons in the practice battle")
assert(text(shop .. "empty") == "Nothing to choose for this slot in this battle", "an empty page says nothing")
screenshot("shots/battle_menus_shop_empty.png")
click(shop .. "slots/melee")
frame()
assert(find(shop .. "products/grid/w11") and not find(shop .. "products/grid/w5"), "the melee slot shows another page")
assert(find(shop .. "empty") == nil, "a page of products says that it is empty")
click(shop .. "products/grid/w11")
frame()
assert(text(shop .. "slots/melee/name") == "Axe", "the melee slot holds " .. tostring(text(shop .. "slots/melee/name")))
assert(find(shop .. "products/grid/w11/chosen"), "the axe is not marked as chosen")
screenshot("shots/battle_menus_shop.png")
click(shop .. "done")
frame()
assert(find(shop) == nil, "done leaves the shop open")

-- The choice waits in the set being edited; the other sets keep their own.
tap("b")
assert(text(shop .. "slots/melee/name") == "Axe", "reopened, the melee slot holds " .. text(shop .. "slots/melee/name"))
assert(find(shop .. "slots/melee/chosen"), "reopened, the shop forgets the slot being edited")
click(shop .. "sets/set2")
frame()
assert(text(shop .. "slots/melee/name") == "", "the second set shares the axe")
click(shop .. "sets/set1")
frame()
assert(text(shop .. "slots/melee/name") == "Axe", "back on the first set the melee slot holds " .. text(shop .. "slots/melee/name"))
window_size(1920, 1080)
frame()
screenshot("shots/battle_menus_shop_1080.png")
tap("escape")
assert(find(shop) == nil, "Escape leaves the shop open")
tap("escape")
frame()
screenshot("shots/battle_menus_game_1080.png")
tap("escape")
assert(find(menu .. "actions") == nil, "Escape does not close the game menu")

-- The crosshair page: a touch in the wheel's square sets saturation and value, turning the lines off hides their rows,
-- and both are stored as the page hides and shown again as it opens.
tap("escape")
local cross = menu .. "pages/crosshair/frame/"
click(menu .. "actions/list/crosshair")
frame()
click(cross .. "wheel")
frame()
local wheel = all("ColorSelector")[1]
assert(math.abs(wheel.s - 0.5) < 0.05 and math.abs(wheel.v - 0.5) < 0.05, "the wheel's centre gives " .. wheel.s .. ", " .. wheel.v)
click(cross .. "options/lines")
frame()
assert(find(cross .. "options/thickness") == nil, "the lines' rows stay with the lines off")
screenshot("shots/battle_menus_crosshair.png")
click(menu .. "actions/list/sensitivity")
frame()
click(menu .. "actions/list/crosshair")
frame()
wheel = all("ColorSelector")[1]
assert(math.abs(wheel.s - 0.5) < 0.05 and math.abs(wheel.v - 0.5) < 0.05, "the stored colour reads " .. wheel.s .. ", " .. wheel.v)
assert(find(cross .. "options/thickness") == nil, "the lines came back on")
click(cross .. "options/lines")
frame()
tap("escape")
tap("escape")
assert(find(menu .. "actions") == nil, "Escape does not step out of the page and the menu")

-- The touch controls' editor: a dragged control keeps its new place for this resolution, and the reset puts it back.
window_size(1280, 720)
frame()
tap("escape")
click(menu .. "actions/list/controls")
frame()
local editor = menus .. "controls_menu/"
local function fire_x()
    for _, drag in ipairs(all("ControlDrag")) do
        if drag.object.name == "fire" then return drag.object.position.x end
    end
end
local home = fire_x()
local bar, map = rect(editor .. "bar"), rect("battle_ui/hud/minimap")
assert(bar.x >= map.x + map.width or bar.y >= map.y + map.height, "the editor's bar covers the minimap")
drag(editor .. "pad/fire", -200, -100)
frame()
assert(find(editor .. "pad/fire/pursuer") and find(editor .. "bar/handle"), "the dragged control has no handle")
local moved = fire_x()
assert(moved < home - 100, "the fire button stays at " .. moved)
screenshot("shots/battle_menus_controls.png")
click(editor .. "buttons/done")
frame()
assert(find(editor) == nil and find(menu .. "actions"), "done does not return to the game menu")
click(menu .. "actions/list/controls")
frame()
assert(math.abs(fire_x() - moved) < 2, "the layout was not kept")
click(editor .. "buttons/reset")
frame()
assert(math.abs(fire_x() - home) < 0.01, "the reset leaves the fire button at " .. fire_x())
tap("escape")
assert(find(editor) == nil and find(menu .. "actions"), "Escape does not leave the editor for the game menu")
tap("escape")
