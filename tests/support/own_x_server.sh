# Sourced by the tests that drive the game in a real window: an X server of
# the test's own (Xvfb) on a display nobody else holds, so parallel tests and
# a developer's own display never see each other's windows. The server and
# the game (whose pid the test keeps in game_pid) go when the test ends.

xvfb_pid="" game_pid=""
own_x_server_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap own_x_server_cleanup EXIT

# own_x_server WIDTHxHEIGHT WORKDIR: exports DISPLAY; exits 77 (skipped) only
# when no X server can start.
own_x_server() {
  local size="$1" work="$2" n display=""
  for n in $(seq $((20 + $$ % 200)) 420); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.txt" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then display=":$n"; break; fi
    xvfb_pid=""
  done
  [ -n "$display" ] || { echo "skipped: no X server could start"; cat "$work/xvfb.txt"; exit 77; }
  export DISPLAY="$display"
}
