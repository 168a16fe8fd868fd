-- The common roads through the game, made of velk-drive's calls: `local steps = require "steps"`.
--
-- sign_in(), start_battle(type) and finish_battle() come with the game's menus and battles (game/ui and game/battle),
-- which they walk through.
local steps = {}

return steps
