-- What a battle leaves behind: three teams battles of bots in a row, each fought for a while, and after each the home
-- tab. The world back on the home tab holds no more objects, components of any class, routines or timed calls after
-- the third battle than after the first.
local steps = require "steps"
steps.sign_in()

local after = {}
for battle = 1, 3 do
    steps.start_battle("teams")
    wait_until(function() return #all("PlayerScript") >= 8 end, 20)
    wait(15)
    steps.finish_battle()
    wait(2)
    after[battle] = census()
end

local first, last = after[1], after[3]
for _, count in ipairs({"objects", "components", "routines", "timedCalls"}) do
    assert(last[count] <= first[count], string.format("%s after the first battle %d, after the third %d", count,
        first[count], last[count]))
end
for name, count in pairs(last.byType) do
    local was = first.byType[name] or 0
    assert(count <= was, string.format("%s components after the first battle %d, after the third %d", name, was, count))
end
