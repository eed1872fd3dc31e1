#!/bin/bash
# The bash completion file as bash itself runs it: sourced, its function called with the words
# typed so far in COMP_WORDS and COMP_CWORD, as bash's programmable completion calls it. A table
# of typed words and the replies they must give, then every headword of the term table offered,
# in index order, for the empty word: each reply, read back as the shell reads it, is one word
# equal to the headword that vantrel-term-dump prints.
# Usage: check-completion.sh COMPLETION-FILE TERM-DUMP
set -u
export LC_ALL=C.UTF-8
completion=$1
dump=$2
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
. "$completion" || { echo "FAIL: bash cannot source $completion" >&2; exit 1; }
[[ $(complete -p vantrel 2>/dev/null) == "complete -F _vantrel vantrel" ]] ||
    { echo "FAIL: $completion sets no completion function for vantrel" >&2; exit 1; }

# complete WORD... : the replies for the last word, one a line, as bash would offer them.
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _vantrel
    printf '%s\n' "${COMPREPLY[@]}"
}

# Each row: the words typed so far (the last one is completed), "=>", the replies expected.
while IFS= read -r row; do
    [[ -z $row || $row == \#* ]] && continue
    eval "typed=(${row%%=>*})"        # the rows are this script's own, written in shell quoting
    eval "expected=(${row#*=>})"
    got=$(complete_words "${typed[@]}")
    want=$(printf '%s\n' "${expected[@]}")
    [[ $got == "$want" ]] || fail "completing ${row%%=>*}gives:
$got
instead of:
$want"
done <<'TABLE'
vantrel SC                 => SCSI SCSI-1 SCSI-2 SCSI-3
vantrel --lookup キャ      => キャッシュメモリ
vantrel -l 10BASE          => 10BASE2 10BASE5 10BASE-T
# a-z count as A-Z, as the program folds them
vantrel -l sc              => SCSI SCSI-1 SCSI-2 SCSI-3
# spaces: escaped outside quotes, as they stand inside an opened quote
vantrel 'PENTIUM\ P'       => 'PENTIUM\ PRO'
vantrel 'PENTIUM\ '        => 'PENTIUM\ ODP\ FOR\ 486' 'PENTIUM\ PRO' 'PENTIUM\ Ⅱ'
vantrel '"PENTIUM P'       => 'PENTIUM PRO'
vantrel "'ibm pc"          => 'IBM PC' 'IBM PC/AT'
vantrel 'IBM\ PC/'         => 'IBM\ PC/AT'
vantrel I/O                => I/Oデータ
# --lookup=TERM: bash splits the word at "="
vantrel --lookup = TCP     => TCP/IP
vantrel 'PENTIUMⅡ'         =>
vantrel --l                => --lookup
vantrel -platform ''       => wayland xcb
vantrel -display ''        =>
TABLE

# Every headword, read back through the shell's own quoting.
mapfile -t replies < <(complete_words vantrel '')
mapfile -t headwords < <("$dump" | cut -f3)
[[ ${#headwords[@]} -eq 447 ]] || fail "vantrel-term-dump printed ${#headwords[@]} headwords"
[[ ${#replies[@]} -eq ${#headwords[@]} ]] ||
    fail "the empty word gives ${#replies[@]} replies for ${#headwords[@]} headwords"
for i in "${!headwords[@]}"; do
    eval "words=(${replies[i]-})"
    [[ ${#words[@]} -eq 1 && ${words[0]} == "${headwords[i]}" ]] ||
        fail "reply $((i + 1)) ${replies[i]-(none)} reads back as ${words[*]-nothing}, not ${headwords[i]}"
done

[[ $failures -eq 0 ]] || exit 1
echo "bash completes the options and all ${#headwords[@]} headwords"
