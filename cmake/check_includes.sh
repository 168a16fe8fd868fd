#!/usr/bin/env bash
# Fails the build when an include points the wrong way, or a wrapped library shows outside its folder.
cd "$(dirname "$0")/.."
status=0

# forbid INCLUDE-PATTERN ALLOWED-FILE-PATTERN FOLDER...
forbid() {
    if grep -rnP --include='*.h' --include='*.cpp' "^#include $1" "${@:3}" 2>/dev/null | grep -vP "^($2):"; then
        echo "error: the includes above break the layering of docs/architecture.md"
        status=1
    fi
}

everywhere=(engine game services apps tools)
forbid '"(?!engine/)' '' engine
forbid '"(?!engine/base/)' '' engine/base
forbid '"(?!engine/base/|services/)' '' services
forbid '"(?!engine/|game/|services/(wire|realtime/client|publisher)/)' '' game
forbid '<SDL' 'engine/(host|input)/\S+\.cpp' "${everywhere[@]}"
forbid '<(GLES|EGL)' 'engine/(render|host)/\S+' "${everywhere[@]}"
forbid '<(bt|Bullet|LinearMath)' 'engine/physics/\S+' "${everywhere[@]}"
forbid '<(recastnavigation|Recast|Detour)' 'engine/navigation/\S+' "${everywhere[@]}"
forbid '<AL/' 'engine/audio/\S+\.cpp' "${everywhere[@]}"
forbid '<curl/' 'engine/host/\S+\.cpp' "${everywhere[@]}"
forbid '<enet/' 'services/realtime/\S+' "${everywhere[@]}"
exit $status
