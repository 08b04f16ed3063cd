# Helpers for the terminal tests: each test has a tmux server of its own with one
# window of 80 by 25 cells, runs the program in a scratch directory, sends keys and
# reads the screen back. Sourced by the *_test.sh scripts with the program as $1.
set -u
export LC_ALL=C.UTF-8
command -v tmux >/dev/null || { echo "tmux is missing"; exit 77; }
[ -x "${1:-}" ] || { echo "usage: $0 path/to/quillo"; exit 2; }
QUILLO=$(realpath "$1")
WORK=$(mktemp -d)
SOCKET=""
windows=0
failures=0

T() { tmux -L "$SOCKET" "$@"; }
cleanup() {
  [ -n "$SOCKET" ] && T kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
printf 'set -g status off\nset -g remain-on-exit off\n' >"$WORK/.tmux.conf"

# Runs a shell command line in a fresh window in $WORK; the exit code shows as
# "EXIT=n" where the program leaves the cursor.
start() {
  [ -n "$SOCKET" ] && T kill-server 2>/dev/null
  windows=$((windows + 1))
  SOCKET="quillo-$(basename "$0" .sh)-$$-$windows"
  T -u -f "$WORK/.tmux.conf" new-session -d -x 80 -y 25 \
    "cd '$WORK' && unset LC_ALL LC_CTYPE; export LANG=\${TEST_LANG:-C.UTF-8}; $1; printf EXIT=%s \$?; sleep 600"
}

screen() { T capture-pane -p 2>/dev/null; }
row() { screen | sed -n "${1}p"; }
keys() { T send-keys "$@"; }

# Waits until the screen shows the text.
wait_for() {
  for _ in $(seq 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "FAIL: the screen never showed [$1]:"
  screen
  failures=$((failures + 1))
  return 1
}

# Row n is exactly the text (tmux drops trailing blanks).
expect_row() {
  local got
  got=$(row "$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL: row $1 is [$got], expected [$2]"
    failures=$((failures + 1))
  fi
}

expect() {
  if ! eval "$1"; then
    echo "FAIL: $2"
    failures=$((failures + 1))
  fi
}

finish() {
  if [ "$failures" -eq 0 ]; then
    echo "PASS"
    exit 0
  fi
  echo "$failures failures"
  exit 1
}
