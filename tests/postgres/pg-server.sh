#!/usr/bin/env bash
# A private PostgreSQL server for the tests, never a system cluster: initdb into a new folder under
# /tmp, run as the unprivileged user nobody, listening on a Unix socket in that folder and on a
# loopback port. Local (socket) connections are trusted; loopback ones need the password.
#
#   tests/postgres/pg-server.sh start STATE    makes and starts the server, writes STATE
#   tests/postgres/pg-server.sh stop STATE     stops the server, removes its folder and STATE
#   tests/postgres/pg-server.sh halt STATE     stops the server, keeps its folder (a server down)
#   tests/postgres/pg-server.sh resume STATE   starts a halted server again, on the same port
#
# STATE is a file of shell assignments the tests read: PG_BIN, PG_DIR, PG_SOCKET (the socket
# folder), PG_PORT, PG_USER (a superuser), PG_PASSWORD (its password over the loopback port).
# Without root, or without the server's programs, `start` writes no STATE and the tests skip.
# The server does not wait for the disk (fsync off: the cluster is thrown away afterwards) unless
# VOZAROZ_PG_DURABLE=1, as for the benchmark.
set -uo pipefail

[ "$#" -eq 2 ] || { echo "usage: $0 start|stop|halt|resume STATE" >&2; exit 2; }
command=$1
state=$2

as_server() { runuser -u nobody -- "$@"; }

case "$command" in
start)
    rm -f "$state"
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: the private PostgreSQL server needs root (to run it as nobody)" >&2
        exit 0
    fi
    # The newest installed version; /usr/local/bin may hold something else under the same names.
    bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
        echo "SKIP: PostgreSQL's server is not installed (scripts/install-deps.sh)" >&2
        exit 0
    fi
    dir="$(mktemp -d /tmp/vozaroz-pg.XXXXXX)"
    chmod 0755 "$dir"
    mkdir "$dir/socket"
    chown nobody "$dir" "$dir/socket"
    password="test-$RANDOM-$RANDOM"
    printf '%s\n' "$password" >"$dir/password"
    chown nobody "$dir/password"
    if ! as_server "$bin/initdb" -D "$dir/data" -U vozaroz --auth-local=trust --auth-host=scram-sha-256 \
            --pwfile="$dir/password" -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
        cat "$dir/initdb.log" >&2
        rm -rf "$dir"
        exit 1
    fi
    durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    [ "${VOZAROZ_PG_DURABLE:-0}" = 1 ] && durability=""
    echo "$durability" >"$dir/durability"
    started=""
    for _ in $(seq 1 20); do
        port=$((20000 + RANDOM % 30000))
        if as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
                -o "-p $port -k $dir/socket -c listen_addresses=127.0.0.1 -c unix_socket_permissions=0777 $durability" \
                start >/dev/null 2>&1; then
            started=1
            break
        fi
    done
    if [ -z "$started" ]; then
        cat "$dir/server.log" >&2
        rm -rf "$dir"
        echo "the private PostgreSQL server did not start" >&2
        exit 1
    fi
    cat >"$state" <<STATE
PG_BIN=$bin
PG_DIR=$dir
PG_SOCKET=$dir/socket
PG_PORT=$port
PG_USER=vozaroz
PG_PASSWORD=$password
STATE
    echo "PostgreSQL $("$bin/postgres" --version | awk '{print $3}') on port $port and $dir/socket"
    ;;
stop | halt | resume)
    [ -f "$state" ] || exit 0
    # shellcheck disable=SC1090
    . "$state"
    case "$command" in
    stop)
        as_server "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1
        rm -rf "$PG_DIR" "$state"
        ;;
    halt)
        as_server "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m fast -w stop >/dev/null
        ;;
    resume)
        as_server "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 30 \
            -o "-p $PG_PORT -k $PG_SOCKET -c listen_addresses=127.0.0.1 -c unix_socket_permissions=0777 $(cat "$PG_DIR/durability")" \
            start >/dev/null
        ;;
    esac
    ;;
*)
    echo "usage: $0 start|stop|halt|resume STATE" >&2
    exit 2
    ;;
esac
