-- Asks for the place of a random seeded player: wrk ... -s own_place.lua -- PLAYERS
local players = 1000000

function init(args)
    players = tonumber(args[1]) or players
    math.randomseed(os.time() + tonumber(tostring({}):match("0x(%x+)"), 16) % 100000)
end

function request()
    return wrk.format("GET", "/leaderboard/miner_get_score_and_position.php?device=seed-" .. math.random(1, players))
end
