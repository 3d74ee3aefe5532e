#!/usr/bin/env bash
# Runs one command on a private headless desktop: Xvfb on a free display, the openbox window
# manager (so new dialogs get the keyboard focus), a D-Bus session and the accessibility bus, with
# Qt's accessibility bridge always on. Ends only what it started. Exit code: the command's.
#
#   scripts/with-desktop.sh ctest --test-dir build -L e2e
set -euo pipefail

log() { echo "with-desktop: $*" >&2; }

wait_for() {  # seconds, description, command...
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= deadline)); then
      log "gave up waiting for $what"
      return 1
    fi
    sleep 0.1
  done
}

if [[ "${1:-}" == --inside-session ]]; then
  # Second half, inside dbus-run-session: the accessibility bus, then the command.
  shift
  /usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null &
  launcher=$!
  trap 'kill "$launcher" 2>/dev/null || true; wait "$launcher" 2>/dev/null || true' EXIT
  # Asking for the name's owner, not the bus itself, so that D-Bus does not start a second one.
  wait_for 20 "the accessibility bus" bash -c 'dbus-send --session --print-reply \
    --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    string:org.a11y.Bus | grep -q "boolean true"'
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  export QT_QPA_PLATFORM=xcb
  set +e
  "$@"
  exit $?
fi

if (($# == 0)); then
  echo "usage: $0 command [args...]" >&2
  exit 2
fi
for tool in Xvfb openbox dbus-run-session dbus-send xprop; do
  command -v "$tool" >/dev/null || { log "$tool is missing: run scripts/setup-deps.sh --desktop"; exit 1; }
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] ||
  { log "/usr/libexec/at-spi-bus-launcher is missing: run scripts/setup-deps.sh --desktop"; exit 1; }

state=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" </dev/null \
  >"$state/xvfb.log" 2>&1 &
pids+=($!)
wait_for 30 "Xvfb" test -s "$state/display" || { cat "$state/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$state/display")"
log "display $DISPLAY"

openbox --sm-disable </dev/null >"$state/openbox.log" 2>&1 &
pids+=($!)
wait_for 30 "openbox" bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  { cat "$state/openbox.log" >&2; exit 1; }

# Qt warns on every start without a private runtime directory.
export XDG_RUNTIME_DIR="$state/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The session's D-Bus daemons report what is routine for them: as root they cannot
# raise their fd limit inside a container, and they start the accessibility registry on demand.
# Those lines, exactly, are left out; everything else the command says passes through.
dbus_chatter='^dbus-daemon\[[0-9]+\]: (\[session uid=[0-9]+ pid=[0-9]+\] )?'
dbus_chatter+='(org\.freedesktop\.DBus\.Error\.AccessDenied: Failed to set fd limit to [0-9]+: Operation not permitted'
dbus_chatter+="|Activating service name='org\.a11y\.atspi\.Registry' requested by .*"
dbus_chatter+="|Successfully activated service 'org\.a11y\.atspi\.Registry')\$"
dbus_chatter+='|^SpiRegistry daemon is running with well-known name - org\.a11y\.atspi\.Registry$'
set +e
# The registry says its line on stdout, the daemons theirs on stderr.
dbus-run-session -- bash "$0" --inside-session "$@" \
  > >(grep -Ev --line-buffered "$dbus_chatter") 2> >(grep -Ev --line-buffered "$dbus_chatter" >&2)
status=$?
set -e
exit "$status"
