#!/bin/bash
# Drives kesr-cli as a script would: exit codes, output, and that refused input leaves every file alone.
# usage: cli_test.sh KESR_CLI DEMO_FOLDER
set -u
cli=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
passed=0
failed=0
check() { # description, then a command that must succeed
    local what=$1
    shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
expect_rc() { # expected code, command...
    local want=$1
    shift
    "$@" > "$work/out" 2> "$work/err"
    [ "$?" -eq "$want" ]
}

cp "$demo/save1.gam" "$work/a.gam"
cp "$demo/save4.gam" "$work/b.gam"
sum_a=$(md5sum < "$work/a.gam")

check "info prints six lines" expect_rc 0 "$cli" info "$work/a.gam"
check "six summary lines" [ "$(wc -l < "$work/out")" -eq 6 ]
check "the summary names the civilizations" grep -q "Zivilisationen" "$work/out"
check "info leaves the save alone" [ "$(md5sum < "$work/a.gam")" = "$sum_a" ]

head -c 208001 /dev/zero > "$work/long.gam"
check "a 208001-byte file is refused" expect_rc 1 "$cli" info "$work/long.gam"
check "with the editor's message" grep -q "Spielstand" "$work/err"
check "usage errors exit 2" expect_rc 2 "$cli" info
check "unknown options exit 2" expect_rc 2 "$cli" import "$work/a.gam" x.kse --bogus
check "unknown commands exit 2" expect_rc 2 "$cli" frobnicate

check "resave to another file" expect_rc 0 "$cli" resave "$work/a.gam" -o "$work/r1.gam"
check "the copy is one save long" [ "$(stat -c %s "$work/r1.gam")" -eq 208000 ]
check "the source stays" [ "$(md5sum < "$work/a.gam")" = "$sum_a" ]
check "resaving a resaved save changes nothing" expect_rc 0 "$cli" resave "$work/r1.gam" -o "$work/r2.gam"
check "byte for byte" cmp -s "$work/r1.gam" "$work/r2.gam"

check "resave in place" expect_rc 0 "$cli" resave "$work/a.gam"
check "keeps a backup of what it replaced" bash -c "cmp -s '$demo/save1.gam' \"\$(ls '$XDG_DATA_HOME'/kesr/backups/*/a.gam.*.bak | head -n1)\""

check "export" expect_rc 0 "$cli" export "$work/b.gam" "$work/b.kse"
check "exchange files are 33992 bytes" [ "$(stat -c %s "$work/b.kse")" -eq 33992 ]
check "import leaders into another save" expect_rc 0 "$cli" import "$work/a.gam" "$work/b.kse" --leaders -o "$work/c.gam"
check "the import changed the leaders" bash -c "! cmp -s '$work/a.gam' '$work/c.gam'"

head -c 100 /dev/urandom > "$work/bad.kse"
sum_a=$(md5sum < "$work/a.gam")
check "a broken exchange file is refused" expect_rc 1 "$cli" import "$work/a.gam" "$work/bad.kse"
check "naming the file" grep -q "bad.kse" "$work/err"
check "and the save is untouched" [ "$(md5sum < "$work/a.gam")" = "$sum_a" ]

check "slots lists ten rows" expect_rc 0 "$cli" slots "$demo"
check "ten rows" [ "$(wc -l < "$work/out")" -eq 10 ]
check "empty slots" grep -q "^10: <Leer>" "$work/out"
check "star date and money" grep -q "^01: .*Sternzeit: .*MC:" "$work/out"
check "money in thousands with the German separator" grep -Eq "MC: +[0-9]{1,3}(\.[0-9]{3})+$" "$work/out"

# Numbers follow the default language of the Kesr.lng beside the tool: here the English section.
mkdir -p "$work/en"
cp "$cli" "$work/en/kesr-cli"
sed 's/^DefaultLanguage = 1/DefaultLanguage = 2/' "$(dirname "$cli")/Kesr.lng" > "$work/en/Kesr.lng"
check "slots in English" expect_rc 0 "$work/en/kesr-cli" slots "$demo"
check "money with the English separator" grep -Eq "MC: +[0-9]{1,3}(,[0-9]{3})+$" "$work/out"
check "and never the German one" bash -c "! grep -Eq 'MC: +[0-9]{1,3}(\.[0-9]{3})+$' '$work/out'"

# descriptions: every key of the three pages, from the file the language names beside the tool.
check "descriptions in German" expect_rc 0 "$cli" descriptions --language 0
check "all 278 keys" [ "$(grep -c '^\[DESC_' "$work/out")" -eq 278 ]
check "German text" grep -q "Forschungsfeld" "$work/out"
check "descriptions in English" expect_rc 0 "$cli" descriptions --language 1
check "English text" grep -q "research field" "$work/out"
check "no German there" bash -c "! grep -q Forschungsfeld '$work/out'"
tail -n +2 "$work/out" > "$work/english.txt"
cp "$work/out" "$work/english.lng"
check "without the file beside the tool" expect_rc 1 "$work/en/kesr-cli" descriptions
check "the missing file is named" grep -q "Kesr_DescEng.lng" "$work/err"
cp "$work/english.lng" "$work/en/Kesr_DescEng.lng"
check "the output reads back as a description file" expect_rc 0 "$work/en/kesr-cli" descriptions
check "to the same descriptions" bash -c "tail -n +2 '$work/out' | cmp -s - '$work/english.txt'"
check "a language that does not exist" expect_rc 2 "$cli" descriptions --language 7

# edit, get, fields
cp "$demo/save2.gam" "$work/e.gam"
sum_e=$(md5sum < "$work/e.gam")
check "get prints one value" expect_rc 0 "$cli" get "$work/e.gam" 'player[0].tax_rate'
check "a bare number" grep -qx '[0-9]*' "$work/out"
check "get of every record names each" expect_rc 0 "$cli" get "$work/e.gam" 'player[*].civilization_name'
check "one line per civilization" grep -q '^player\[1\]\.civilization_name = ' "$work/out"
check "get of an unknown table exits 1" expect_rc 1 "$cli" get "$work/e.gam" 'planetoid[0].size'
check "saying so" grep -q "unknown table 'planetoid'" "$work/err"
check "get leaves the save alone" [ "$(md5sum < "$work/e.gam")" = "$sum_e" ]

check "edit to another file" expect_rc 0 "$cli" edit "$work/e.gam" -o "$work/e2.gam" 'set player[0].tax_rate 150' \
    'set player[0].civilization_name "Neue Ordnung"'
check "reports the clamped value" grep -q "argument 1: player\[0\]\.tax_rate: 150 clamped to 100" "$work/err"
check "the source stays" [ "$(md5sum < "$work/e.gam")" = "$sum_e" ]
check "the copy holds the edit" expect_rc 0 "$cli" get "$work/e2.gam" 'player[0].tax_rate'
check "100 per cent" grep -qx 100 "$work/out"
check "and the name" expect_rc 0 "$cli" get "$work/e2.gam" 'player[0].civilization_name'
check "as typed" grep -qx "Neue Ordnung" "$work/out"

cat > "$work/edits.txt" <<'SCRIPT'
# every civilization pays no taxes
set player[*].tax_rate 0

set player[0].treasury 50000
set player[9].race 1
SCRIPT
check "a failing script exits 1" expect_rc 1 "$cli" edit "$work/e.gam" -o "$work/e3.gam" -f "$work/edits.txt"
check "naming the line and the command" grep -q "edits.txt:5: set player\[9\]\.race 1: player 9 is out of range" "$work/err"
check "writing nothing" [ ! -e "$work/e3.gam" ]
check "a failing command in place" expect_rc 1 "$cli" edit "$work/e.gam" 'set player[0].treasury 5' 'set player[0].race x'
check "names the argument" grep -q "argument 2: set player\[0\]\.race x: value 'x' is not a number" "$work/err"
check "and leaves the save alone" [ "$(md5sum < "$work/e.gam")" = "$sum_e" ]
check "a missing script exits 1" expect_rc 1 "$cli" edit "$work/e.gam" -f "$work/none.txt" 'set player[0].treasury 5'
check "before anything is touched" [ "$(md5sum < "$work/e.gam")" = "$sum_e" ]
check "edit without commands is a usage error" expect_rc 2 "$cli" edit "$work/e.gam"
check "a dangling -f is a usage error" expect_rc 2 "$cli" edit "$work/e.gam" -f
check "an unknown option is a usage error" expect_rc 2 "$cli" edit "$work/e.gam" --dry 'get player[0].race'
check "edit of a broken save exits 1" expect_rc 1 "$cli" edit "$work/long.gam" 'set player[0].race 1'

backups_before=$(find "$XDG_DATA_HOME"/kesr/backups -type f 2>/dev/null | wc -l)
check "edit with only reading commands" expect_rc 0 "$cli" edit "$work/e.gam" 'get player[0].race'
check "writes nothing" [ "$(md5sum < "$work/e.gam")" = "$sum_e" ]
check "a script and a command in place" expect_rc 1 "$cli" edit "$work/e.gam" -f "$work/edits.txt" 'set player[0].treasury 7'
check "refused when the script fails" [ "$(md5sum < "$work/e.gam")" = "$sum_e" ]
sed -i '$d' "$work/edits.txt"
check "edit in place" expect_rc 0 "$cli" edit "$work/e.gam" -f "$work/edits.txt" 'set player[0].treasury 7'
check "changes the save" [ "$(md5sum < "$work/e.gam")" != "$sum_e" ]
check "after a backup" [ "$(find "$XDG_DATA_HOME"/kesr/backups -type f | wc -l)" -gt "$backups_before" ]
check "in the order given" bash -c "'$cli' get '$work/e.gam' 'player[0].treasury' | grep -qx 7"

check "a script from standard input" bash -c "echo 'set player[0].treasury 8' | '$cli' edit '$work/e.gam' -f - -o '$work/e4.gam'"
check "is run" bash -c "'$cli' get '$work/e4.gam' 'player[0].treasury' | grep -qx 8"

check "fields lists the tables" expect_rc 0 "$cli" fields
check "nine of them" [ "$(wc -l < "$work/out")" -eq 9 ]
check "fields of a table" expect_rc 0 "$cli" fields player
check "with range and meaning" grep -q "tax_rate .*0\.\.100 .*set, clamps" "$work/out"
check "fields of an unknown table" expect_rc 2 "$cli" fields planetoid
check "edit --list" expect_rc 0 "$cli" edit --list
check "lists set and answer" grep -q "^  answer yes|no|cancel|ok" "$work/out"
check "--help gives examples" expect_rc 0 "$cli" --help
check "of edit" grep -q "e.g. kesr-cli edit " "$work/out"

# the operations of the abilities dialog, the research page and the diplomacy page
cp "$demo/save3.gam" "$work/p.gam"
sum_p=$(md5sum < "$work/p.gam")
page_edits=('answer yes yes' 'abilities 0 preset' 'seed 7' 'abilities 1 random' 'research 0 tech 87 researched'
    'research 0 hyper 2 4' 'diplomacy 0 1 relation -40' 'diplomacy 0 1 tribute 10' 'diplomacy 1 2 trade 50 mirror')
check "abilities, research and diplomacy commands" expect_rc 0 "$cli" edit "$work/p.gam" -o "$work/p2.gam" "${page_edits[@]}"
check "report what the store did" grep -q "^argument 4: player 1 takes .*dictatorship" "$work/err"
check "the relation holds on both sides" bash -c "'$cli' get '$work/p2.gam' 'diplomacy[1].relation[0]' | grep -qx -- -40"
check "the tribute too" bash -c "'$cli' get '$work/p2.gam' 'diplomacy[1].tribute[0]' | grep -qx 2"
check "the technology is researched" bash -c "'$cli' get '$work/p2.gam' 'player[0].tech_status[87]' | grep -qx 3"
check "shown level 4 stores 3" bash -c "'$cli' get '$work/p2.gam' 'player[0].hyper_level[2]' | grep -qx 3"
check "the same seed, the same save" expect_rc 0 "$cli" edit "$work/p.gam" -o "$work/p3.gam" "${page_edits[@]}"
check "byte for byte" cmp -s "$work/p2.gam" "$work/p3.gam"
check "abilities beyond the limits are refused" expect_rc 1 "$cli" edit "$work/p.gam" 'abilities 0 preset' \
    'abilities 0 set free lithovore tolerant democracy'
check "saying why" grep -q "argument 2: .*democracy (7 points) is refused" "$work/err"
check "a pair with itself is refused" expect_rc 1 "$cli" edit "$work/p.gam" 'diplomacy 3 3 treaty war'
check "saying so" grep -q "player 3 has no diplomacy with itself" "$work/err"
check "an unknown form lists the known ones" expect_rc 1 "$cli" edit "$work/p.gam" 'research 0 learn 31'
check "by their usage" grep -q "research P field F researched|researchable|none" "$work/err"
check "and the save stays" [ "$(md5sum < "$work/p.gam")" = "$sum_p" ]
check "edit --list shows forms with slots" bash -c "'$cli' edit --list | grep -q '^  diplomacy P O relation V '"

# the star systems page: its edits end as its OK does, asking about the lanes
check "star systems commands" expect_rc 0 "$cli" edit "$work/p.gam" -o "$work/g2.gam" 'star add system' \
    'set star[0].x 100' 'star flag 0 1 visited on' 'galaxy size 40 relative' 'answer yes'
check "report the lanes at the end" grep -q "^end of script: star lanes" "$work/err"
check "the flag holds" bash -c "(( \$('$cli' get '$work/g2.gam' 'star[0].visited') & 2 ))"
check "an unanswered lanes question writes nothing" expect_rc 1 "$cli" edit "$work/p.gam" -o "$work/g3.gam" 'set star[0].x 100'
check "and says which" grep -q "end of script: .*unanswered question 3400" "$work/err"
check "no file for it" [ ! -e "$work/g3.gam" ]

# the leaders page: the tidying of OK afterwards, and no dangling reference
check "leader commands" expect_rc 0 "$cli" edit "$work/p.gam" -o "$work/l2.gam" 'leader 0 status 0' \
    'leader 1 skill navigator on' 'set leader[2].name Kira' 'answer yes' 'leader release-all'
check "leave a sound save" bash -c "'$cli' check '$work/l2.gam' | grep -q '^0 errors'"
check "the name holds" bash -c "'$cli' get '$work/l2.gam' 'leader[2].name' | grep -qx Kira"
check "a place the page does not offer is refused" expect_rc 1 "$cli" edit "$work/p.gam" 'leader 0 assign 30000'
check "saying why" grep -q "is no place for leader 0" "$work/err"
check "and the save stays" [ "$(md5sum < "$work/p.gam")" = "$sum_p" ]

# dump and diff
check "dump of the civilizations" expect_rc 0 "$cli" dump "$work/e2.gam" player
check "names every field of every civilization" grep -q '^player\[1\]\.tax_rate = ' "$work/out"
check "names in UTF-8" grep -q "^player\[0\]\.civilization_name = Neue Ordnung$" "$work/out"
check "dump as JSON" expect_rc 0 "$cli" dump "$work/e2.gam" --json player
check "that a JSON reader takes" python3 -c "import json,sys; d=json.load(open('$work/out')); sys.exit(0 if d['player'][0]['tax_rate']==100 else 1)"
check "dump of an unknown table" expect_rc 2 "$cli" dump "$work/e2.gam" planetoid
check "diff of a save with itself" expect_rc 0 "$cli" diff "$work/e2.gam" "$work/e2.gam"
check "prints nothing" [ ! -s "$work/out" ]
cp "$demo/save2.gam" "$work/d.gam"
check "diff of two saves" expect_rc 1 "$cli" diff "$work/d.gam" "$work/e2.gam"
check "field by field" grep -q "^player\[0\]\.tax_rate: [0-9]* -> 100$" "$work/out"
check "diff as JSON" expect_rc 1 "$cli" diff "$work/d.gam" "$work/e2.gam" --json
check "lists the changed fields" python3 -c "import json,sys; d=json.load(open('$work/out')); sys.exit(0 if not d['equal'] and any(f['field']=='player[0].tax_rate' and f['after']==100 for f in d['fields']) else 1)"
check "diff in the editor's words" expect_rc 1 "$cli" diff "$work/d.gam" "$work/e2.gam" --names
check "names the field and its unit" grep -q "^Zivilisation 0 »[^«]*«: Steuersatz [0-9]* % -> 100 %$" "$work/out"
check "diff in words as JSON" expect_rc 1 "$cli" diff "$work/d.gam" "$work/e2.gam" --names --json
check "with the technical name beside the words" python3 -c "import json,sys; d=json.load(open('$work/out')); sys.exit(0 if any(r['where']=='player[0].tax_rate' and r['field']=='Steuersatz' for r in d) else 1)"
check "diff of a broken save is trouble" expect_rc 2 "$cli" diff "$work/d.gam" "$work/long.gam"

# check
check "a demo save is consistent" expect_rc 0 "$cli" check "$demo/save1.gam"
check "says so" grep -q "^0 errors, 0 warnings$" "$work/out"
cp "$demo/save1.gam" "$work/k.gam"
# player 0's capital on planet 355, which no system holds
printf '\x63\x01' | dd of="$work/k.gam" bs=1 seek=$((109070 + 41)) conv=notrunc 2>/dev/null
sum_k=$(md5sum < "$work/k.gam")
check "a broken reference is an error" expect_rc 1 "$cli" check "$work/k.gam"
check "named with its record" grep -q "^error   player\[0\]\.capital: names planet 355, which is not in use (--fix repairs it)$" "$work/out"
check "check as JSON" expect_rc 1 "$cli" check "$work/k.gam" --json
check "with severity and record" python3 -c "import json,sys; d=json.load(open('$work/out')); f=d['findings'][0]; sys.exit(0 if d['errors']==1 and f['severity']=='error' and f['table']=='player' and f['field']=='capital' else 1)"
check "check leaves the save alone" [ "$(md5sum < "$work/k.gam")" = "$sum_k" ]
check "check --fix repairs" expect_rc 0 "$cli" check "$work/k.gam" --fix -o "$work/k2.gam"
check "and says what it did" grep -q "^repaired: player 0: capital set to none$" "$work/out"
check "into the copy" expect_rc 0 "$cli" check "$work/k2.gam"
check "whose capital is none" bash -c "'$cli' get '$work/k2.gam' 'player[0].capital' | grep -qx -- -1"
check "-o needs --fix" expect_rc 2 "$cli" check "$work/k.gam" -o "$work/k3.gam"

# backups and restore
cp "$demo/save1.gam" "$work/s.gam"
check "a save without backups lists none" expect_rc 0 "$cli" backups "$work/s.gam"
check "and says so" grep -q "Keine Sicherungen" "$work/err"
for money in 111 222 333; do
  "$cli" edit "$work/s.gam" "set player[0].treasury $money" > /dev/null 2>&1
  export XDG_DATA_HOME  # every run is a session of its own: each backs up what it replaces
done
check "three edits, three backups" expect_rc 0 "$cli" backups "$work/s.gam"
check "listed newest first with their money" bash -c "grep '^[0-9]' '$work/out' | awk '{print \$1}' | tr -d '\n' | grep -qx 123"
check "the newest holds the second edit" bash -c "grep '^1 ' '$work/out' | grep -q 'MC:   222'"
check "restore by number" expect_rc 0 "$cli" restore "$work/s.gam" 3
check "brings the first state back" cmp -s "$demo/save1.gam" "$work/s.gam"
check "and backs up what it replaced" bash -c "'$cli' backups '$work/s.gam' | grep '^1 ' | grep -q 'MC:   333'"
check "a restore undone by restoring its backup" expect_rc 0 "$cli" restore "$work/s.gam" 1
check "by name as listed" bash -c "'$cli' get '$work/s.gam' 'player[0].treasury' | grep -qx 333"
check "an unknown backup is refused" expect_rc 1 "$cli" restore "$work/s.gam" 99
check "a file that is no backup of the save is refused" expect_rc 1 "$cli" restore "$work/s.gam" "$demo/save2.gam"

cp "$demo/save1.gam" "$work/ro.gam"
chmod 444 "$work/ro.gam"
sum_ro=$(md5sum < "$work/ro.gam")
check "a protected save is refused" expect_rc 1 "$cli" edit "$work/ro.gam" 'set player[0].treasury 5'
check "with the save error" grep -q "Fehler beim Speichern" "$work/err"
check "and keeps its bytes" [ "$(md5sum < "$work/ro.gam")" = "$sum_ro" ]

mkdir -p "$work/synced"
cp "$demo/save1.gam" "$work/synced/l.gam"
ln -s synced/l.gam "$work/l.gam"
check "a save that is a link" expect_rc 0 "$cli" edit "$work/l.gam" 'set player[0].treasury 5' --force
check "stays a link" [ -L "$work/l.gam" ]
check "and its target is written" bash -c "'$cli' get '$work/synced/l.gam' 'player[0].treasury' | grep -qx 5"
check "--force is for the commands that save" expect_rc 2 "$cli" info "$work/l.gam" --force
check "--help names the guard" bash -c "'$cli' --help | grep -q -- '--force'"

# many writers of one save at once: each change is applied (exit 0) or refused (exit 1), never lost
cp "$demo/save1.gam" "$work/race.gam"
stars=$("$cli" get "$work/race.gam" 'star[*].name' | wc -l)
writers=$(( stars < 24 ? stars : 24 ))
for round in 1 2 3; do
  pids=()
  for ((i = 0; i < writers; i++)); do
    "$cli" edit "$work/race.gam" "set star[$i].name W$round-$i" > /dev/null 2> "$work/race.$i.err" &
    pids+=($!)
  done
  applied=0; refused=0; lost=0; wrong=0
  for ((i = 0; i < writers; i++)); do
    wait "${pids[$i]}"; rc=$?
    name=$("$cli" get "$work/race.gam" "star[$i].name")
    if [ "$rc" -eq 0 ]; then
      applied=$((applied + 1))
      [ "$name" = "W$round-$i" ] || lost=$((lost + 1))
    elif [ "$rc" -eq 1 ] && grep -q "seit sie gelesen wurde" "$work/race.$i.err"; then
      refused=$((refused + 1))
      [ "$name" != "W$round-$i" ] || wrong=$((wrong + 1))
    else
      wrong=$((wrong + 1))
    fi
  done
  echo "round $round: $writers writers at once, $applied applied, $refused refused"
  check "round $round: a writer succeeds" [ "$applied" -ge 1 ]
  check "round $round: no change reported as applied is lost" [ "$lost" -eq 0 ]
  check "round $round: every other writer is refused with the changed-file message" [ "$wrong" -eq 0 ]
done
ls -a "$work" | grep -q '^\.race\.gam\.' && failed=$((failed + 1)) && echo "FAILED: temporary files left behind"

# targets that are no saves
mkfifo "$work/fifo"
sum_a=$(md5sum < "$work/a.gam")
check "-o onto a FIFO is refused" expect_rc 1 timeout 5 "$cli" resave "$work/a.gam" -o "$work/fifo"
check "naming it no regular file" grep -q "keine gewöhnliche Datei" "$work/err"
check "and it stays a FIFO" [ -p "$work/fifo" ]
check "export onto a folder is refused" expect_rc 1 "$cli" export "$work/a.gam" "$work"
check "importing a FIFO returns at once" expect_rc 1 timeout 5 "$cli" import "$work/a.gam" "$work/fifo"
check "with the import's open error" grep -q "Importdatei" "$work/err"
check "and leaves the save alone" [ "$(md5sum < "$work/a.gam")" = "$sum_a" ]
echo "notes" > "$work/notes.txt"
check "-o onto a file that is no save is refused" expect_rc 1 "$cli" resave "$work/a.gam" -o "$work/notes.txt"
check "saying so and how to force it" bash -c "grep -q 'kein Spielstand' '$work/err' && grep -q -- '--force' '$work/err'"
check "the file keeps its bytes" grep -qx notes "$work/notes.txt"
check "export onto a file that is no exchange file is refused" expect_rc 1 "$cli" export "$work/a.gam" "$work/notes.txt"
check "with --force it is written" expect_rc 0 "$cli" export "$work/a.gam" "$work/notes.txt" --force
check "as an exchange file" [ "$(stat -c %s "$work/notes.txt")" -eq 33992 ]
check "a folder as script is refused" expect_rc 1 "$cli" edit "$work/a.gam" -f "$work"
check "a script from a pipe still runs" expect_rc 0 "$cli" edit "$work/a.gam" -f <(echo 'get player[0].treasury')
check "a folder as save is no save" expect_rc 1 timeout 5 "$cli" info "$work"

# messages
printf 'set player[0].civilization_name "a\0b"\n' > "$work/nul.txt"
check "a NUL in a value is refused" expect_rc 1 "$cli" edit "$work/a.gam" -f "$work/nul.txt"
check "the reason is shown" grep -q "NUL" "$work/err"
check "invalid UTF-8 in a name is refused" expect_rc 1 "$cli" edit "$work/a.gam" "$(printf 'set player[0].civilization_name "a\xff"')"
check "saying why" grep -q "not UTF-8" "$work/err"
head -c 10000000 /dev/zero | tr '\0' 7 | sed 's/^/set player[0].treasury x/' > "$work/long.txt"
check "a 10 MB line fails" expect_rc 1 "$cli" edit "$work/a.gam" -f "$work/long.txt"
check "with a short message" [ "$(wc -c < "$work/err")" -lt 2000 ]
check "the save is untouched by all of it" [ "$(md5sum < "$work/a.gam")" = "$sum_a" ]

# without HOME and XDG_DATA_HOME the backups go to the account's home, never the current folder
mkdir -p "$work/cwd"
cp "$demo/save1.gam" "$work/cwd/h.gam"
abs_cli=$(realpath "$cli")
check "an edit without HOME" bash -c "cd '$work/cwd' && env -u HOME -u XDG_DATA_HOME '$abs_cli' edit h.gam 'set player[0].treasury 9' && env -u XDG_DATA_HOME HOME=rel '$abs_cli' edit h.gam 'set player[0].treasury 8'"
check "leaves no backup folder in the current folder" [ ! -e "$work/cwd/.local" ]
check "find #0 lists the first record of each table" expect_rc 0 "$cli" find "$work/a.gam" '#0'
check "with the system among them" grep -q "^system  *0  System " "$work/out"
civ=$("$cli" find "$work/a.gam" '#0' | sed -n 's/^civilization  *0  Zivilisation \([^ ]*\) .*/\1/p')
check "find takes the name in capitals" bash -c "'$cli' find '$work/a.gam' '$(echo "$civ" | tr a-z A-Z)' | grep -q '^civilization  *0 '"
check "find --json gives subject, index and text" bash -c "'$cli' find '$work/a.gam' '#0' --json | grep -q '\"subject\": \"system\"'"
check "a query without hits prints nothing" bash -c "[ -z \"\$('$cli' find '$work/a.gam' qqqqqq)\" ]"
check "find needs a text" expect_rc 2 "$cli" find "$work/a.gam"
check "find leaves the save alone" [ "$(md5sum < "$work/a.gam")" = "$sum_a" ]

check "colonies lists every colony" expect_rc 0 "$cli" colonies "$work/a.gam"
check "one line for each colony in use" [ "$(wc -l < "$work/out")" -eq "$("$cli" colonies "$work/a.gam" --json | grep -c '"colony":')" ]
check "with the colony or outpost in words" grep -q "Kolonie\|Außenposten" "$work/out"
check "colonies takes one save" expect_rc 2 "$cli" colonies
check "colonies leaves the save alone" [ "$(md5sum < "$work/a.gam")" = "$sum_a" ]

# the example scripts of the editor run with edit -f
examples="$(dirname "$0")/../../resources/scripts"
cp "$demo/save2.gam" "$work/x.gam"
check "an example script runs" expect_rc 0 "$cli" edit "$work/x.gam" -f "$examples/money-for-every-civilization.txt"
check "and changes what it says" [ "$("$cli" get "$work/x.gam" 'player[0].treasury')" = "10000" ]
check "the result is consistent" expect_rc 0 "$cli" check "$work/x.gam"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
