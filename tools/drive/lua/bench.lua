-- What the benchmarks under velk-drive share: timed frames, percentiles and their report lines.
local bench = {}

--- One frame, and the real seconds it took.
function bench.timed_frame()
    local start = wall()
    frame()
    return wall() - start
end

--- The real seconds of each of `count` frames.
function bench.frames(count)
    local costs = {}
    for i = 1, count do costs[i] = bench.timed_frame() end
    return costs
end

--- The cost below which `share` of the frames fall.
function bench.percentile(costs, share)
    local sorted = {table.unpack(costs)}
    table.sort(sorted)
    return sorted[math.max(1, math.ceil(#sorted * share))]
end

function bench.ms(seconds) return string.format("%.2f ms", seconds * 1000) end

--- A line of the results, which start with "bench:".
function bench.report(line) print("bench: " .. line) end

return bench
