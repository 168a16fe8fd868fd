-- The battle pass's large preview, one reward of each kind, from a fresh account that has reached no card yet: a click
-- on a line only previews it. Silver, gold, an item, days of a special item, an experience card, an avatar and a
-- title are pictures or texts, and so are a weapon, clothes and pass experience, each from its own kind's icons and
-- names; a weapon skin (a stattrack one with its mark, one whose extra part flares and shimmers), a charm, a grenade
-- and a character turn in 3D.
-- Pictures: screenshots/battle_pass_preview_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local screen = "ui/menu/tabs/Battlepass_menu/"
local list = screen .. "row/list"
local row = list .. "/content/grid/"
local preview = screen .. "preview/"

local picture = steps.pictures("screenshots/battle_pass_preview_")
local function shown(path) return find(path) ~= nil end

-- Drags the row until the card lies inside it, left of the pinned milestone.
local function bring(card)
    for _ = 1, 10 do
        local r, view = rect(row .. card), rect(screen .. "row")
        local left, right = view.x + 8, view.x + view.width - 152
        if r.x >= left and r.x + r.width <= right then return end
        -- A short drag is taken for a press: at least 160 pixels.
        local dx = r.x < left and math.max(160, left - r.x + 40) or math.min(-160, right - r.x - r.width - 40)
        drag(screen .. "row", dx, 0)
        wait(0.5)
    end
    error(card .. " does not come into the row")
end

wait_until(function() return shown(home .. "menu_buttons/battlepass") end, 5)
click(home .. "menu_buttons/battlepass")
wait_until(function() return shown(row .. "card5") end, 5)
wait(0.3)

-- Each case: the card and line, the description, and the slot that shows it ("room" for the turning 3D view).
local cases = {
    {"card1", "free", "silver\nx300", "money", "silver"},
    {"card1", "vip", "gold\nx5", "money", "gold"},
    {"card2", "free", "First Aid Kit\nx3", "case", "item"},
    {"card6", "free", "Frag Grenade\nx2", {"room", "grenade"}, "grenade"},
    {"card6", "vip", "1 day", "days", "days"},
    {"card7", "free", "Assault Rifle\n\"Arctic\"", "room", "skin"},
    {"card9", "vip", "Character\n\"Night Medic\"", "room", "character"},
    {"card11", "free", "Bronze Experience Card", "days", "exp_card"},
    {"card12", "free", "Battle pass\nx50", "case", "pass_experience"},
    {"card13", "free", "Red Cap", "case", "clothes"},
    {"card13", "vip", "Pump Shotgun\n\"Rust\"", "room", "stattrack", true},
    {"card14", "vip", "Title", "title", "title"},
    {"card16", "free", "Charm\n\"Lucky Die\"", "room", "charm"},
    {"card19", "free", "Sniper Rifle", "case", "weapon"},
    {"card25", "vip", "Recruit", "avatar", "avatar"},
    {"card31", "vip", "Combat Knife\n\"Plasma Edge\"", "room", "animated_skin"},
}
local slots = {"money", "case", "grenade", "days", "avatar", "title", "room"}
for _, case in ipairs(cases) do
    local card, line, description, slot, name, stattrack = table.unpack(case)
    bring(card)
    click(row .. card .. "/" .. line)
    wait(0.5)
    assert(text(preview .. "description") == description, card .. "/" .. line .. " previews "
        .. tostring(text(preview .. "description")) .. ", not " .. description)
    for _, other in ipairs(slots) do
        local expected = other == slot or (type(slot) == "table" and (other == slot[1] or other == slot[2]))
        assert(shown(preview .. other) == expected, card .. "/" .. line .. ": the slot " .. other
            .. (shown(preview .. other) and " shows" or " is hidden"))
    end
    assert(shown(preview .. "stattrack") == (stattrack == true), card .. "/" .. line .. ": the stattrack mark is wrong")
    assert(shown(row .. card .. "/" .. line .. "/selected"), card .. "/" .. line .. " is not marked as previewed")
    picture(name)
end
