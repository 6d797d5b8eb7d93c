#!/usr/bin/env bash
# Runs the real program the way a player or a script would and checks what it prints and returns.
set -u
game="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The bot: twenty games, the same every time for the same seed.
first=$("$game" --headless --autoplay --games 20 --seed 1) || fail "autoplay exited with $?"
second=$("$game" --headless --autoplay --games 20 --seed 1) || fail "autoplay exited with $?"
[ "$(echo "$first" | grep -c '^game [0-9]*: score ')" -eq 20 ] || fail "expected 20 game lines: $first"
echo "$first" | tail -n 1 | grep -q '^autoplay: 20 games, best [0-9]*, mean ' || fail "no summary: $first"
[ "$(echo "$first" | sed 's/ in .* wall$//')" = "$(echo "$second" | sed 's/ in .* wall$//')" ] ||
    fail "the same seed played different games"

# A script: its dump is one line of JSON, and the store it leaves behind is a prefs.json.
out=$(printf 'wait 5\ndump\n' | "$game" --headless --seed 3 --data-dir "$data" --script -) || fail "script exited with $?"
echo "$out" | grep -q '"seed":3' || fail "dump without the seed: $out"
echo "$out" | grep -q '"tutorialStep":1' || fail "a fresh install starts with the tutorial: $out"
[ -f "$data/prefs.json" ] || fail "no prefs.json in the data directory"

# --daily alone is the player's today, also in a run whose own clock keeps a day of its own.
before=$(date -u +%F)
out=$(printf 'wait 5\ndump\n' | "$game" --headless --daily --script -) || fail "the daily run exited with $?"
after=$(date -u +%F)
echo "$out" | grep -q -e "\"daily\":\"$before\"" -e "\"daily\":\"$after\"" || fail "--daily is not today, $before: $out"

# A bad line stops the run with its number and a non-zero exit.
err=$(printf 'frames 1\nfly away\n' | "$game" --headless --data-dir "$data" --script - 2>&1 >/dev/null)
[ $? -ne 0 ] || fail "a bad line must fail the run"
echo "$err" | grep -q 'line 2' || fail "the error names no line: $err"

# Adverts: three restarts request one interstitial (the third), and the quit event counts the run.
ads=$(mktemp -d)
echo '{"ints":{"1st-":1}}' > "$ads/prefs.json"
out=$(printf 'wait 6\ntap restart button\nwait 1\ntap restart button\nwait 1\ndump\ntap restart button\nwait 1\ndump\nquit\n' |
      "$game" --headless --ads house --seed 1 --data-dir "$ads" --script -) || fail "ads script exited with $?"
[ "$(echo "$out" | sed -n 1p | grep -o '"interstitialsShown":[0-9]*')" = '"interstitialsShown":0' ] ||
    fail "two restarts showed an interstitial: $out"
[ "$(echo "$out" | sed -n 2p | grep -o '"interstitialsShown":[0-9]*')" = '"interstitialsShown":1' ] ||
    fail "the third restart showed no interstitial: $out"
tail -n 1 "$ads/analytics.jsonl" | grep -q '"event":"QuitGame","parameters":\[{"name":"LoseCount","integer":3}' ||
    fail "no QuitGame with the run's three restarts: $(cat "$ads/analytics.jsonl")"
rm -rf "$ads"

# A script must be a file of at most 1 MiB: a folder, a device or a pipe is refused by name before the game
# starts, as a bad option is. `timeout` only turns a hang into a failure with a message.
mkfifo "$data/pipe"
for script in "$data" /dev/zero "$data/pipe"; do
    err=$(timeout 60 "$game" --headless --data-dir "$data" --script "$script" 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 2 ] || fail "--script $script exited with $code: $err"
    echo "$err" | grep -qF -- "--script $script: is not a regular file" || fail "the error names no file: $err"
done
# Standard input is read as the script runs, but no further than a script file may hold.
err=$(timeout 60 "$game" --headless --data-dir "$data" --script - </dev/zero 2>&1 >/dev/null)
code=$?
[ "$code" -eq 1 ] || fail "--script - from /dev/zero exited with $code: $err"
echo "$err" | grep -q 'the script is larger than 1 MiB' || fail "no word of the size: $err"

# --help prints the usage alone and succeeds; an unknown option is refused with 2 and a pointer to it.
out=$("$game" --help 2>"$data/help.err") || fail "--help exited with $?"
echo "$out" | head -n 1 | grep -q '^usage: octoblock' || fail "--help printed no usage: $out"
echo "$out" | grep -q -- '--log all|warnings' || fail "the usage leaves out --log: $out"
[ ! -s "$data/help.err" ] || fail "--help printed on standard error: $(cat "$data/help.err")"
err=$("$game" --headless --wings 2>&1 >/dev/null)
code=$?
[ "$code" -eq 2 ] || fail "an unknown option exited with $code: $err"
echo "$err" | grep -q -- 'unknown option --wings (--help lists the options)' || fail "no word of --help: $err"
"$game" --headless --ads sometimes >/dev/null 2>&1 && fail "an unknown ads mode must be refused"
echo "driver checks passed"
