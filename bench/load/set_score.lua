-- Writes a random score for a random seeded player: wrk ... -s set_score.lua -- KEY PLAYERS
local key = ""
local players = 1000000

function init(args)
    key = args[1] or key
    players = tonumber(args[2]) or players
    math.randomseed(os.time() + tonumber(tostring({}):match("0x(%x+)"), 16) % 100000)
end

function request()
    local device = math.random(1, players)
    return wrk.format("GET", "/leaderboard/miner_setvalue.php?key=" .. key .. "&deviceid=seed-" .. device ..
        "&username=Player" .. device .. "&score=" .. math.random(1, 30000))
end
