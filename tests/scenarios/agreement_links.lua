-- The first-run agreement's links, clicked by the mouse: each opens its page of the game's server in the browser
-- (velk-drive notes the address and starts none) and says under the links where that page is; then the agreement
-- is accepted as usual. Pictures: screenshots/agreement_links*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local row = "ui/agreement/terms/frame/links/"
local info = "ui/agreement/terms/frame/page_info"
wait_until(function() return scene() == "Start" and find(row .. "agreement") end, 5)
assert(not find(info), "the agreement says where a page is before a link is clicked")

local picture = steps.pictures("screenshots/agreement_links")
local function follow(link, page)
    local before = #links()
    click(row .. link)
    local opened = links()
    assert(#opened == before + 1, "the link " .. link .. " opened " .. (#opened - before) .. " pages")
    local address = opened[#opened]
    assert(address:match("^http://127%.0%.0%.1:%d+/" .. page:gsub("%.", "%%.") .. "$"), "it opened " .. address)
    assert(text(info) == "Opening in your browser: " .. address, "under the links: " .. tostring(text(info)))
end

follow("agreement", "agreement.html")
picture("")
follow("privacy", "privacy.html")
picture("_privacy")
steps.sign_in()
