# ODBC drivers for the tests: psqlODBC reaches the test PostgreSQL server through the module's
# ODBC driver, and the SQLite ODBC driver stands for a server the module does not support.

# Registers an installed ODBC driver library under a name with unixODBC, with its
# communication and debug logs off. Does nothing when the entry is already as wanted.
register_odbc_driver() {
    local name="$1" library="$2" entry
    if [ ! -f "$library" ]; then
        echo "ODBC driver library $library not found" >&2
        return 1
    fi
    entry=$(odbcinst -q -d -n "$name" 2>/dev/null || true)
    if grep -qx "Driver=$library" <<<"$entry" && grep -qx "CommLog=0" <<<"$entry"; then
        return 0
    fi
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    printf '[%s]\nDescription=%s\nDriver=%s\nDebug=0\nCommLog=0\n' "$name" "$name" "$library" \
        | $sudo odbcinst -i -d -r >/dev/null
}

register_test_odbc_drivers() {
    local libdir
    libdir="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)/odbc"
    register_odbc_driver "PostgreSQL Unicode" "$libdir/psqlodbcw.so"
    register_odbc_driver "SQLite3" "$libdir/libsqlite3odbc.so"
}
