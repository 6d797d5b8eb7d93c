#!/usr/bin/env bash
# Records real games with the bot, plays each back with --replay, and checks that a changed file is
# found out and a damaged one refused.
set -u
game="$1"
# The games checked into the repository, one of each replay version, which the browser test plays too.
kept=("${@:2}")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The bot's first game is the tutorial's, which is not recorded; the two after it are.
out=$("$game" --headless --autoplay --games 3 --seed 11 --data-dir "$data") || fail "autoplay exited with $?"
replays=("$data"/replays/game-*.replay)
[ "${#replays[@]}" -eq 2 ] || fail "expected two replays: ${replays[*]}"
for n in 1 2; do
    file="$data/replays/game-$n.replay"
    recorded=$(sed -n 's/^score //p' "$file")
    played=$(echo "$out" | sed -n "s/^game $((n + 1)): score \([0-9]*\),.*/\1/p")
    [ "$recorded" = "$played" ] || fail "game $((n + 1)) scored $played, its replay says $recorded"
    back=$("$game" --headless --replay "$file" 2>/dev/null) || fail "--replay $file exited with $?"
    echo "$back" | grep -qx "replay $file: score $recorded" || fail "the replay of $file printed: $back"
done

# The checked-in games play back natively to their scores, as they do in the browser.
[ "${#kept[@]}" -ge 2 ] || fail "expected a checked-in game of each version: ${kept[*]}"
for file in "${kept[@]}"; do
    back=$("$game" --headless --replay "$file" 2>/dev/null) || fail "--replay $file exited with $?"
    echo "$back" | grep -qx "replay $file: score $(sed -n 's/^score //p' "$file")" || fail "the replay of $file printed: $back"
done

# A changed score, a move onto another square and a changed draw are each found out.
file="$data/replays/game-1.replay"
score=$(sed -n 's/^score //p' "$file")
sed "s/^score .*/score $((score + 2))/" "$file" > "$data/score.replay"
awk '/^square / && !done { $2 = ($2 + 4) % 8; done = 1 } { print }' "$file" > "$data/moved.replay"
awk '/^draw / && !done { $3 = $3 % 7 + 1; done = 1 } { print }' "$file" > "$data/draw.replay"
for changed in score moved draw; do
    cmp -s "$file" "$data/$changed.replay" && fail "the $changed change left the file as it was"
    err=$("$game" --headless --replay "$data/$changed.replay" 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 1 ] || fail "the $changed replay exited with $code: $err"
    echo "$err" | grep -qF "replay $data/$changed.replay differs: " || fail "no word of the difference: $err"
done
"$game" --headless --replay "$data/draw.replay" 2>&1 | grep -q "draw 1 differs" || fail "the changed draw is not named"

# A daily game that claims another day, or that starts from a wider range than every player's, is found out.
daily=$(printf '%s\n' "${kept[@]}" | grep -- '-daily-' | head -n 1)
[ -n "$daily" ] || fail "expected a checked-in daily game: ${kept[*]}"
sed 's/^daily .*/daily 2027-01-02/' "$daily" > "$data/day.replay"
err=$("$game" --headless --replay "$data/day.replay" 2>&1 >/dev/null)
code=$?
[ "$code" -eq 2 ] && echo "$err" | grep -qF "line 3: the daily game of 2027-01-02 draws from seed" ||
    fail "the changed day exited with $code: $err"
sed 's/^rate .*/rate 6.5/' "$daily" > "$data/wider.replay"
err=$("$game" --headless --replay "$data/wider.replay" 2>&1 >/dev/null)
code=$?
[ "$code" -eq 1 ] && echo "$err" | grep -qF "starts from the opening range of shapes" ||
    fail "the wider range exited with $code: $err"

# A damaged, foreign or unreadable file is refused by name with 2, before the game starts.
printf 'octoblock replay 1\nseed 4\npick 5 10\n' > "$data/slot.replay"
printf '{"ints":{}}\n' > "$data/foreign.replay"
# A last step far past a day, which the player would otherwise step towards frame by frame.
for frame in 100000000 9223372036854775807; do
    printf 'octoblock replay 1\nseed 4\nrate 6\ndraw 1 2 0 3\npick 0 4\nrelease %s\nscore 0\n' "$frame" \
        > "$data/far-$frame.replay"
done
# A shape's state in the list line that no draw leaves: a turn of 4.
sed '4s/^list [0-9]*,[0-9]*,/list 0,4,/' "$data/replays/game-1.replay" > "$data/list.replay"
cmp -s "$data/replays/game-1.replay" "$data/list.replay" && fail "the list change left the file as it was"
for bad in "$data/list.replay:line 4: expected \"list FLIP,TURN,COLOUR" "$data/slot.replay:line 3" "$data/foreign.replay:line 1" "$data:not a regular file" \
    "$data/none.replay:cannot be opened" "$data/far-100000000.replay:line 6: the frame must be" \
    "$data/far-9223372036854775807.replay:line 6: the frame must be"; do
    file="${bad%%:*}"
    says="${bad#*:}"
    err=$(timeout 60 "$game" --headless --replay "$file" 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 2 ] || fail "--replay $file exited with $code: $err"
    echo "$err" | grep -qF -- "--replay $file" || fail "the error names no file: $err"
    echo "$err" | grep -qF -- "$says" || fail "the error does not say \"$says\": $err"
done
# A game's link, of the last game kept or of a file, plays back as its file does, whole or by its
# fragment alone; a link to a changed game is found out as the file is, and a damaged one refused.
link=$("$game" --share --data-dir "$data") || fail "--share exited with $?"
[ "$link" = "$("$game" --share "$data/replays/game-2.replay")" ] || fail "--share is not the last game's link: $link"
case "$link" in http://127.0.0.1:8080/\#r=z.*) ;; *) fail "--share printed $link" ;; esac
recorded=$(sed -n 's/^score //p' "$data/replays/game-2.replay")
for given in "$link" "${link#*#}" "$("$game" --share "$data/replays/game-2.replay" --page https://example.org/o/)"; do
    back=$("$game" --headless --replay "$given" 2>/dev/null) || fail "--replay of the link exited with $?"
    [ "$back" = "$(printf 'replay link: score %s\nchecked: score %s' "$recorded" "$recorded")" ] ||
        fail "the link played back as: $back"
done
forged=$("$game" --share "$data/score.replay") || fail "--share of the changed score exited with $?"
out=$("$game" --headless --replay "$forged" 2>/dev/null)
[ $? -eq 1 ] || fail "the forged link did not exit with 1: $out"
echo "$out" | grep -qx "this replay does not check: the game scored .*, and the replay says .*" || fail "the forged link said: $out"
payload=${link#*#r=z.}
damaged=("${link%%#*}#r=z.${payload:0:100}" "${link/z./z.*}" "${link/z./y.}")
says=("the link's replay is cut short" "the link holds a character that is not base64url, at 1"
    "the link's replay is neither deflated (z.) nor plain (p.)")
for i in 0 1 2; do
    err=$(timeout 60 "$game" --headless --replay "${damaged[$i]}" 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 2 ] || fail "--replay of a damaged link exited with $code: $err"
    echo "$err" | grep -qF -- "--replay link: ${says[$i]}" || fail "the damaged link said: $err"
done
empty=$(mktemp -d)
err=$("$game" --share --data-dir "$empty" 2>&1)
code=$?
rmdir "$empty"
[ "$code" -eq 2 ] || fail "--share of a folder without replays exited with $code: $err"
echo "$err" | grep -qF "no replay is kept in $empty" || fail "--share of a folder without replays said: $err"
err=$("$game" --share "$data/slot.replay" 2>&1)
[ $? -eq 2 ] || fail "--share of a damaged file did not exit with 2: $err"
echo "$err" | grep -qF -- "--share $data/slot.replay, line 3" || fail "--share of a damaged file said: $err"
echo "replay checks passed"

# The game-over panel's Share control, in the program as a player runs it: the checked-in daily game
# played again move for move on a fresh install, then shared, prints a line whose link checks.
script="$data/daily-moves.txt"
{
    echo 'wait 5'
    awk '/^pick /{print "pick " $2} /^square /{square=$2" "$3} /^release /{print "drag " square; print "release"; print "wait 1.5"}' "$daily"
    printf 'wait 15\ntap share button\nwait 1\n'
} >"$script"
out=$("$game" --headless --daily 2027-01-01 --data-dir "$data/shared" --script "$script" 2>/dev/null) ||
    fail "the shared daily game's script exited with $?"
score=$(sed -n 's/^score //p' "$daily")
shared=$(echo "$out" | grep '^share: ')
link=${shared##* }
grouped=$(echo "$score" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')
[ "${shared% *}" = "share: octoblock daily 2027-01-01: $grouped" ] ||
    fail "the Share control printed no daily line with the score $score: $shared"
out=$("$game" --replay "$link" 2>&1) || fail "the shared link does not check ($?): $out"
echo "$out" | grep -qx "checked: score $score" || fail "the shared link's check: $out"
