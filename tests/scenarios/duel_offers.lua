-- A duel is fought by two humans and never by bots, so a lone player is not offered one: the quick match's vote
-- leaves it out, the dialog of a new room offers no bots for it, and the duel's battle waits for its second player.
-- seeds: 2
local steps = require "steps"
steps.sign_in()
steps.open_play_online()

-- The quick match's lobby, alone: the room of this seed draws the duel among its four game types, which has no
-- button; the others have theirs.
click("ui/menu/tabs/PLAY_MENU_QD/quick")
wait_until(function() return scene() == "Lobby" end, 30)
frame()
local vote = "ui/lobby/right/vote/modes/mode"
local drawn = all("DynamicBehabiour")[1].modes
local duels = 0
for i = 1, 4 do
    if drawn[i] == 15 then
        duels = duels + 1
        assert(not find(vote .. (i - 1)), "a lone player is offered the duel")
    else
        assert(find(vote .. (i - 1)), "the game type " .. drawn[i] .. " is not offered")
    end
end
assert(duels == 1, "the room drew no duel: " .. table.concat(drawn, ", "))
screenshot("screenshots/duel_offers_vote.png")
click("ui/lobby/leave")
wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home") end, 30)
click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 5)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)

-- The dialog of a new room: bots for a teams battle, none for a duel.
click("ui/menu/tabs/PLAY_MENU_QD/rooms")
wait_until(function() return find("ui/menu/tabs/LOBBY_MENU_QD") end, 2)
click("ui/menu/tabs/LOBBY_MENU_QD/create/make")
local dialog = "ui/dialogs/new_server_dialog/frame/body/"
wait_until(function() return find(dialog .. "gametype") end, 2)
local function choose(name)
    for _ = 1, 20 do
        if text(dialog .. "gametype/value") == name then return end
        click(dialog .. "gametype/right")
    end
    error("the dialog offers no " .. name)
end
choose("Teams")
assert(find(dialog .. "bots"), "a teams room is not offered bots")
choose("Duel")
assert(not find(dialog .. "bots"), "a duel room is offered bots")
screenshot("screenshots/duel_offers_dialog.png")
click(dialog .. "create")
-- The duel's battle waits for its second player, with no bot to fill in.
wait_until(function() return scene() == "HUDMob" and steps.battle() end, 60)
local battle = steps.battle()
assert(battle.gameType == 15, "the room plays game type " .. battle.gameType)
wait(10)
assert(battle.botCount == 0, battle.botCount .. " bots came to a duel")
assert(battle.gameProcess == 0, "the duel went on to " .. battle.gameProcess .. " alone")
screenshot("screenshots/duel_offers_waiting.png")
