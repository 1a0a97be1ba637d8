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
check "keeps a backup of what it replaced" bash -c "cmp -s '$demo/save1.gam' \"\$(ls '$XDG_DATA_HOME'/kesr/backups/a.gam.*.bak | head -n1)\""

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

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
