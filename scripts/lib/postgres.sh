# A throw-away PostgreSQL cluster on loopback for one test run.
# start_test_postgres sets KORVA_TEST_POSTGRES_URI (superuser URI of the test database),
# KORVA_TEST_POSTGRES_RESTART (a command that restarts the server, for tests of lost sessions),
# KORVA_TEST_POSTGRES_SIGNAL (a command that sends the signal named by its argument, STOP or
# CONT, to the server and every process it started: a frozen server) and KORVA_TEST_POSTGRES_SKIP (why no server could be started); stop_test_postgres removes it.

PG_DATA_DIR=""
PG_BIN=""

free_port() {
    local port
    for port in $(seq 55432 55532); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

start_test_postgres() {
    PG_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/initdb" ]; then
        export KORVA_TEST_POSTGRES_SKIP="PostgreSQL server binaries not found"
        return 0
    fi
    # PostgreSQL refuses to run as root: the cluster belongs to an unprivileged user.
    local run=()
    if [ "$(id -u)" -eq 0 ]; then
        id postgres >/dev/null 2>&1 || useradd --system --no-create-home postgres
        run=(runuser -u postgres --)
    fi
    PG_DATA_DIR=$(mktemp -d /tmp/korva-test-pg.XXXXXX)
    [ "$(id -u)" -eq 0 ] && chown postgres "$PG_DATA_DIR"
    local port superpass="korva-test-super"
    port=$(free_port) || { export KORVA_TEST_POSTGRES_SKIP="no free loopback port"; return 0; }
    printf '%s\n' "$superpass" > "$PG_DATA_DIR/pwfile"
    [ "$(id -u)" -eq 0 ] && chown postgres "$PG_DATA_DIR/pwfile"
    if ! "${run[@]}" "$PG_BIN/initdb" -D "$PG_DATA_DIR/data" -U postgres --pwfile="$PG_DATA_DIR/pwfile" \
            --auth=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 >"$PG_DATA_DIR/initdb.log" 2>&1; then
        export KORVA_TEST_POSTGRES_SKIP="initdb failed (see $PG_DATA_DIR/initdb.log)"
        return 0
    fi
    if ! "${run[@]}" "$PG_BIN/pg_ctl" -D "$PG_DATA_DIR/data" -w -t 60 -l "$PG_DATA_DIR/server.log" \
            -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$PG_DATA_DIR -c fsync=off" \
            start >/dev/null; then
        export KORVA_TEST_POSTGRES_SKIP="the server did not start (see $PG_DATA_DIR/server.log)"
        return 0
    fi
    export KORVA_TEST_POSTGRES_URI="postgresql://postgres:$superpass@127.0.0.1:$port/postgres"
    # pg_ctl restart starts the server again with the options it was started with.
    printf '#!/bin/sh\nexec %s %q/pg_ctl -D %q/data -w -t 60 -m fast -l %q/server.log restart >/dev/null\n' \
        "${run[*]}" "$PG_BIN" "$PG_DATA_DIR" "$PG_DATA_DIR" > "$PG_DATA_DIR/restart"
    chmod 755 "$PG_DATA_DIR/restart"
    export KORVA_TEST_POSTGRES_RESTART="$PG_DATA_DIR/restart"
    # The postmaster's own process id is the first line of its pid file.
    printf '#!/bin/sh\npid=$(head -n 1 %q/data/postmaster.pid)\nexec kill -s "$1" "$pid" $(ps -o pid= --ppid "$pid")\n' \
        "$PG_DATA_DIR" > "$PG_DATA_DIR/signal"
    chmod 755 "$PG_DATA_DIR/signal"
    export KORVA_TEST_POSTGRES_SIGNAL="$PG_DATA_DIR/signal"
    echo "Test PostgreSQL server on 127.0.0.1:$port"
}

stop_test_postgres() {
    [ -n "$PG_DATA_DIR" ] || return 0
    if [ -f "$PG_DATA_DIR/data/postmaster.pid" ]; then
        local run=()
        [ "$(id -u)" -eq 0 ] && run=(runuser -u postgres --)
        # A test that failed while the server was frozen leaves it stopped.
        "$PG_DATA_DIR/signal" CONT >/dev/null 2>&1 || true
        "${run[@]}" "$PG_BIN/pg_ctl" -D "$PG_DATA_DIR/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    rm -rf "$PG_DATA_DIR"
}
