#!/usr/bin/env bash
# The real dat2tdt.exe under Wine in an 80 x 25 tmux pane, beside the Linux build in another:
# the same list, the same drucker.tdt for the same keys, the same ends for the other keys,
# Ctrl-C, and the terminal's settings as before afterwards.
#
#   e2e_test.sh WINE_RUN DAT2TDT_EXE LINUX_DAT2TDT SAMPLE_DAT CONSOLE_WRITE_PROBE
#
# WINE_RUN runs a Windows program (scripts/wine-run); the probe writes its argument to the
# console window through the program's write loop. Every wait has a limit, so that a fault
# fails the test in seconds rather than hanging it.
set -euo pipefail

wine_run=$1 exe=$2 linux=$3 sample=$4 probe=$5
for f in "$exe" "$linux" "$sample" "$probe"; do
  [[ -e $f ]] || { echo "FAIL: $f is missing (make build, then make windows)" >&2; exit 1; }
done

# The Linux build in German, as the Windows build always speaks, and in UTF-8.
export LC_ALL=C.UTF-8
unset LANGUAGE

work=$(mktemp -d)
socket=dat2tdt-windows-$$
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Starts `program` in a fresh 80 x 25 pane in directory `dir`, which holds the sample as
# drucker.dat unless `bare`, in a shell that keeps the terminal's settings before and after, and
# the exit status.
start() {
  local session=$1 dir=$2 program=$3 bare=${4:-}
  mkdir -p "$dir"
  [[ -n $bare ]] || cp "$sample" "$dir/drucker.dat"
  tmux -L "$socket" new-session -d -s "$session" -x 80 -y 25 -c "$dir" \
    "stty -g >$work/$session.before; $program; echo \$? >$work/$session.status; \
     stty -g >$work/$session.after; sleep 600"
}

pane() {
  tmux -L "$socket" capture-pane -p -t "$1"
}

# Waits until the pane of `session` shows `text`, at most `seconds`.
wait_for() {
  local session=$1 text=$2 seconds=$3
  local deadline=$((SECONDS + seconds))
  until pane "$session" | grep -qF -- "$text"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# Waits until the program in `session` has ended, at most `seconds`.
wait_end() {
  local session=$1 seconds=$2
  local deadline=$((SECONDS + seconds))
  until [[ -s $work/$session.status ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# Each case: a name, then the keys as tmux names them.
cases=(
  "down-enter Down Enter"
  "pages NPage Down NPage PPage Enter"
  "past-the-end NPage NPage NPage NPage NPage NPage Enter"
  "up-at-the-top Up Enter"
  "capitals P P P H Enter"
  "end-with-q Down q"
  "end-with-left Down Left"
  "end-with-f1 Down F1"
  "end-with-space Down Space"
  "ctrl-c Down C-c"
)

list_shown="Drucker.TDT schreiben"
for c in "${cases[@]}"; do
  read -r name _ <<<"$c"
  start "$name-linux" "$work/$name/linux" "$linux"
  start "$name-windows" "$work/$name/windows" "$wine_run $exe"
done

# The list: the same on both, character for character.
for c in "${cases[@]}"; do
  read -r name _ <<<"$c"
  for side in linux windows; do
    wait_for "$name-$side" "$list_shown" 60 || fail "$name: no list under $side"
  done
done
read -r first _ <<<"${cases[0]}"
if [[ $(pane "$first-linux") != "$(pane "$first-windows")" ]]; then
  fail "the list differs:"
  diff <(pane "$first-linux") <(pane "$first-windows") >&2 || true
fi

for c in "${cases[@]}"; do
  read -r name keys <<<"$c"
  for key in $keys; do
    for side in linux windows; do tmux -L "$socket" send-keys -t "$name-$side" "$key"; done
    # One key at a time, as typed: each must be read before the next comes.
    sleep 0.3
  done
done

for c in "${cases[@]}"; do
  read -r name _ <<<"$c"
  for side in linux windows; do
    wait_end "$name-$side" 30 || fail "$name: the program under $side did not end"
  done
  status_linux=$(cat "$work/$name-linux.status" 2>/dev/null || echo none)
  status_windows=$(cat "$work/$name-windows.status" 2>/dev/null || echo none)
  [[ $status_linux == "$status_windows" ]] ||
    fail "$name: exit status $status_windows, the Linux build's $status_linux"
  linux_tdt=$work/$name/linux/drucker.tdt windows_tdt=$work/$name/windows/drucker.tdt
  if [[ -e $linux_tdt ]]; then
    cmp -s "$linux_tdt" "$windows_tdt" || fail "$name: drucker.tdt differs from the Linux build's"
  else
    [[ ! -e $windows_tdt ]] || fail "$name: drucker.tdt written, the Linux build wrote none"
  fi
  # Nothing but the collection and the text: no temporary file left.
  leftover=$(cd "$work/$name/windows" && ls | grep -v '^drucker\.\(dat\|tdt\)$' || true)
  [[ -z $leftover ]] || fail "$name: left behind: $leftover"
  for side in linux windows; do
    cmp -s "$work/$name-$side.before" "$work/$name-$side.after" ||
      fail "$name: the terminal's settings changed under $side"
  done

  # The last picture stays, as on the terminal: the same on both.
  if [[ $(pane "$name-linux") != "$(pane "$name-windows")" ]]; then
    fail "$name: the last picture differs:"
    diff <(pane "$name-linux") <(pane "$name-windows") >&2 || true
  fi
done

# Ctrl-C is Ctrl-Break: "^C" at the cursor, status 255.
[[ $(cat "$work/ctrl-c-windows.status" 2>/dev/null) == 255 ]] || fail "ctrl-c: status is not 255"
pane ctrl-c-windows | grep -qF '^C' || fail "ctrl-c: no ^C on the screen"

# Text to the console is characters, whatever the console's code page: --list in a pane shows
# the umlauts as the Linux build's does in a UTF-8 locale.
start list-linux "$work/list/linux" "LC_ALL=C.UTF-8 $linux --list"
start list-windows "$work/list/windows" "$wine_run $exe --list"
# The screen program's stop: its line at the cursor, its status.
start stop-linux "$work/stop/linux" "$linux" bare
start stop-windows "$work/stop/windows" "$wine_run $exe" bare
# Standard output redirected: the banner goes to the file, the list to the console.
start redirected-linux "$work/redirected/linux" "$linux >banner.txt"
start redirected-windows "$work/redirected/windows" "$wine_run $exe >banner.txt"
for side in linux windows; do
  wait_for "redirected-$side" "$list_shown" 60 || fail "redirected: no list under $side"
  tmux -L "$socket" send-keys -t "redirected-$side" Enter
done
# Text to the console window is characters (WriteConsoleW), whatever its code page. (Wine in a
# Unix terminal hands a program the terminal's own stream as standard output, so the program
# itself writes there as to a file; the probe writes to the console window as cmd's would.)
umlauts=$(printf 'B\u00fcrodrucker f\u00fcr Gr\u00f6\u00dfe \u2554\u2550\u2557 \u263a')
start console-windows "$work/console/windows" "$wine_run $probe '$umlauts'"
wait_end console-windows 60 || fail "console: the probe did not end"
[[ $(cat "$work/console-windows.status" 2>/dev/null) == 0 ]] || fail "console: the probe failed"
pane console-windows | grep -qF "$umlauts" ||
  fail "console: not shown as characters: $(pane console-windows | head -1)"
for name in list stop redirected; do
  for side in linux windows; do
    wait_end "$name-$side" 60 || fail "$name: the program under $side did not end"
  done
  [[ $(cat "$work/$name-linux.status") == "$(cat "$work/$name-windows.status")" ]] ||
    fail "$name: another exit status than the Linux build's"
  if [[ $(pane "$name-linux") != "$(pane "$name-windows")" ]]; then
    fail "$name: the screen differs:"
    diff <(pane "$name-linux") <(pane "$name-windows") >&2 || true
  fi
done
pane list-windows | grep -qF "$(printf 'B\u00fcrodrucker')" || fail "list: no umlaut in the console"
cmp -s "$work/redirected/linux/banner.txt" "$work/redirected/windows/banner.txt" ||
  fail "redirected: the banner differs from the Linux build's"
cmp -s "$work/redirected/linux/drucker.tdt" "$work/redirected/windows/drucker.tdt" ||
  fail "redirected: drucker.tdt differs from the Linux build's"
pane stop-windows | grep -qF "Runtime error 002 at open drucker.dat." || fail "stop: no error line"

# The scripted actions: UTF-8 to a pipe, as the Linux build writes it in a UTF-8 locale; a name
# beyond any code page given on the command line reaches the file system whole.
mkdir -p "$work/actions"
cd "$work/actions"
cp "$sample" drucker.dat
for action in --list --dump "--select=7 --output=-"; do
  # shellcheck disable=SC2086 # the action's words
  cmp -s <(LC_ALL=C.UTF-8 "$linux" $action) <("$wine_run" "$exe" $action) ||
    fail "$action: the output differs from the Linux build's"
done
name=$'dr\u00fccker \u20ac \u65e5\u672c.tdt'
name=$(printf "$name")
"$wine_run" "$exe" --select=7 "--output=$name"
cmp -s "$name" <("$linux" --select=7 --output=-) || fail "--output: no file named $name"
# A link to drucker.tdt stays a link; its target gets the text.
echo old >real.tdt
ln -s real.tdt drucker.tdt
"$wine_run" "$exe" --select=3
[[ -L drucker.tdt ]] || fail "the link drucker.tdt was replaced by a file"
cmp -s real.tdt <("$linux" --select=3 --output=-) || fail "the link's target did not get the text"
"$wine_run" "$exe" --select=7 --output=NUL || fail "--output=NUL: not written as the device"
[[ ! -e NUL ]] || fail "--output=NUL: a file NUL made"
# No console at all (no terminal for Wine to make one of): the message and status 1, nothing
# read or written.
rm -f drucker.tdt
setsid -w "$wine_run" "$exe" </dev/null >/dev/null 2>no-console.err && fail "no console: status 0"
grep -qF "dat2tdt: keine Konsole" no-console.err || fail "no console: $(cat no-console.err)"
[[ ! -e drucker.tdt ]] || fail "no console: drucker.tdt written"
# An output that is its input: refused as on Linux, the file unchanged.
cp drucker.dat same.dat
for side in linux windows; do
  if [[ $side == linux ]]; then run=("$linux"); else run=("$wine_run" "$exe"); fi
  status=0
  "${run[@]}" --dump --file=same.dat --output=same.dat 2>"same-$side.err" || status=$?
  echo "$status" >"same-$side.status"
done
cmp -s same-linux.err same-windows.err && cmp -s same-linux.status same-windows.status ||
  fail "an output that is its input: $(cat same-windows.err)"
cmp -s same.dat drucker.dat || fail "an output that is its input: the file was changed"
# A file error: the same line, the same status.
"$wine_run" "$exe" --file=missing.dat --list 2>windows.err && fail "--file=missing.dat: status 0"
"$linux" --file=missing.dat --list 2>linux.err || true
cmp -s linux.err windows.err || fail "the error line differs: $(cat windows.err)"
cd - >/dev/null

cases_run=${#cases[@]}
if ((failures > 0)); then
  echo "$failures failures in $cases_run cases" >&2
  exit 1
fi
echo "$cases_run cases: the same list, files and ends as the Linux build"
