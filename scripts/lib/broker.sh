# The push broker (Eclipse Mosquitto) on loopback, for the run script and the
# tests. Its configuration is written at each start into the state folder:
# a password file with two accounts and an ACL by which the service's account
# alone may publish on zelvo/devices/+ and the app's account may only read it;
# no anonymous clients. Passwords come from the environment and reach neither a
# command line nor a file in clear (mosquitto_passwd reads them from stdin and
# stores hashes).
#
# Sourced:
#   broker_start STATE_DIR [PORT]   (PORT absent or 0: a free port; sets BROKER_PID, BROKER_PORT)
#   broker_stop
# Run:
#   broker.sh start STATE_DIR [PORT]   (prints the port once the broker serves; the
#                                        broker runs on, its pid in STATE_DIR/pid)
#   broker.sh stop STATE_DIR
# Environment: ZELVO_PUSH_SERVICE_USER (default service), ZELVO_PUSH_APP_USER
# (default app), ZELVO_PUSH_SERVICE_PASSWORD and ZELVO_PUSH_APP_PASSWORD (required).

broker_binary() {
  command -v mosquitto 2>/dev/null || { [ -x /usr/sbin/mosquitto ] && echo /usr/sbin/mosquitto; }
}

broker_passwd_binary() {
  command -v mosquitto_passwd 2>/dev/null || { [ -x /usr/bin/mosquitto_passwd ] && echo /usr/bin/mosquitto_passwd; }
}

# Whether a process runs: a zombie (killed, not yet reaped by its parent) does not.
broker_alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# A random password of 32 hex digits.
broker_new_password() {
  od -An -N16 -tx1 /dev/urandom | tr -d ' \n'
}

broker_write_config() {
  local state=$1 port=$2 passwd=$3
  local service=${ZELVO_PUSH_SERVICE_USER:-service} app=${ZELVO_PUSH_APP_USER:-app}
  (
    umask 077
    rm -f "$state/passwd"
    : >"$state/passwd"
    printf '%s\n%s\n' "$ZELVO_PUSH_SERVICE_PASSWORD" "$ZELVO_PUSH_SERVICE_PASSWORD" |
      "$passwd" "$state/passwd" "$service" >/dev/null 2>&1 || return 1
    printf '%s\n%s\n' "$ZELVO_PUSH_APP_PASSWORD" "$ZELVO_PUSH_APP_PASSWORD" |
      "$passwd" "$state/passwd" "$app" >/dev/null 2>&1 || return 1
    cat >"$state/acl" <<EOF
user $service
topic write zelvo/devices/+
user $app
topic read zelvo/devices/+
EOF
    cat >"$state/mosquitto.conf" <<EOF
per_listener_settings false
allow_anonymous false
password_file $state/passwd
acl_file $state/acl
listener $port 127.0.0.1
persistence false
max_packet_size 4096
max_keepalive 60
log_dest file $state/broker.log
log_type error
log_type warning
log_type notice
log_type information
connection_messages true
user $(id -un)
EOF
  )
}

broker_start() {
  local state=$1 want=${2:-0}
  local bin passwd
  bin=$(broker_binary) || true
  passwd=$(broker_passwd_binary) || true
  if [ -z "$bin" ] || [ -z "$passwd" ]; then
    echo "the push broker needs mosquitto and mosquitto_passwd (Debian package mosquitto): run scripts/setup.sh" >&2
    return 1
  fi
  if [ -z "${ZELVO_PUSH_SERVICE_PASSWORD:-}" ] || [ -z "${ZELVO_PUSH_APP_PASSWORD:-}" ]; then
    echo "broker_start: set ZELVO_PUSH_SERVICE_PASSWORD and ZELVO_PUSH_APP_PASSWORD" >&2
    return 1
  fi
  mkdir -p "$state"
  state=$(cd "$state" && pwd)
  local attempt port i
  for attempt in $(seq 1 20); do
    port=$want
    [ "$port" = 0 ] && port=$((20000 + RANDOM % 40000))
    broker_write_config "$state" "$port" "$passwd" || {
      echo "broker_start: cannot write the broker's password file" >&2
      return 1
    }
    rm -f "$state/broker.log"
    "$bin" -c "$state/mosquitto.conf" >"$state/broker.out" 2>&1 &
    BROKER_PID=$!
    for i in $(seq 1 100); do
      if grep -q "running" "$state/broker.log" 2>/dev/null; then
        BROKER_PORT=$port
        echo "$BROKER_PID" >"$state/pid"
        echo "$BROKER_PORT" >"$state/port"
        return 0
      fi
      kill -0 "$BROKER_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill "$BROKER_PID" 2>/dev/null || true
    wait "$BROKER_PID" 2>/dev/null || true
    BROKER_PID=
    # Another program took the port: try another one, unless it was asked for.
    if [ "$want" = 0 ] && grep -qi "address already in use" "$state/broker.out" "$state/broker.log" 2>/dev/null; then
      continue
    fi
    echo "mosquitto did not start; its output:" >&2
    cat "$state/broker.out" "$state/broker.log" >&2 2>/dev/null
    return 1
  done
  echo "broker_start: found no free port" >&2
  return 1
}

# The broker keeps nothing (persistence off), so it is killed outright: a
# SIGTERM would end it only at its next once-a-second tick.
broker_stop() {
  if [ -n "${BROKER_PID:-}" ]; then
    kill -KILL "$BROKER_PID" 2>/dev/null || true
    wait "$BROKER_PID" 2>/dev/null || true
    BROKER_PID=
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    start)
      broker_start "$2" "${3:-0}"
      echo "$BROKER_PORT"
      ;;
    stop)
      if [ -f "$2/pid" ]; then
        pid=$(cat "$2/pid")
        kill -KILL "$pid" 2>/dev/null || true
        for _ in $(seq 1 100); do broker_alive "$pid" || break; sleep 0.02; done
        rm -f "$2/pid"
      fi
      ;;
    *)
      echo "usage: broker.sh start STATE_DIR [PORT] | broker.sh stop STATE_DIR" >&2
      exit 2
      ;;
  esac
fi
