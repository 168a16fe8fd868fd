# Shared by ./play and ./test, which source it from the top of the tree.

install_missing_packages() {
    local package missing=() as_root=()
    for package in $(grep -v '^#' tools/setup/packages.txt); do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing: ${missing[*]}"
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET FOLDER [TARGET]
build() {
    [ -f "$2/build.ninja" ] || cmake --preset "$1"
    cmake --build "$2" --target "${3:-all}"
}
