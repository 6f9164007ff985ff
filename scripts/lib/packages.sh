# Installs the Debian packages given as arguments, only those that are missing.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the project needs.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev libgl-dev libsqlite3-dev libpq-dev unixodbc-dev libdeflate-dev
    libgtest-dev libbenchmark-dev fonts-liberation help2man
    libxlsxwriter-dev)

# What making and checking the Debian packages needs (dpkg-shlibdeps, lintian; CPack uses file).
PACKAGING_PACKAGES=(dpkg-dev lintian file)

# What the module's windows need at run time: Qt's own dialogs and menus in Portuguese.
RUNTIME_PACKAGES=(qt6-translations-l10n)
