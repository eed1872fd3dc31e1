#!/bin/bash
# The bash completion file as bash itself runs it: sourced, its function called with the words
# typed so far in COMP_WORDS and COMP_CWORD, as bash's programmable completion calls it. A table
# of typed words and the replies they must give, then every headword of the term table offered,
# in index order, for the empty word: each reply, read back as the shell reads it, is one word
# equal to the headword that vantrel-term-dump prints.
# The same rows run again under the C locale and under an EUC-JP locale (made here with
# localedef, in a scratch folder), typed and answered in that locale's encoding.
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
. "$(dirname "$0")/harness.sh"
# The C library reads LOCPATH from the environment the shell started with: the script runs
# again with the EUC-JP locale made and LOCPATH set.
if [[ -z ${VANTREL_LOCALES_MADE-} ]]; then
    harness_require localedef iconv
    harness_init completion
    mkdir "$HARNESS_SCRATCH/locales"
    localedef -i ja_JP -f EUC-JP "$HARNESS_SCRATCH/locales/ja_JP.EUC-JP" >/dev/null 2>&1 ||
        [[ -f $HARNESS_SCRATCH/locales/ja_JP.EUC-JP/LC_CTYPE ]] ||
        harness_skip "localedef cannot make the locale ja_JP.EUC-JP"
    VANTREL_LOCALES_MADE=yes LOCPATH=$HARNESS_SCRATCH/locales bash "$0" "$@"
    exit
fi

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

# Rows: the words typed so far (the last one is completed), "=>", the replies expected; the
# rows in UTF-8 on standard input, checked in the locale $1 after conversion into its encoding
# $2 (expected replies that it cannot write are left out, as the completion leaves them out).
check_rows() {
    local LC_ALL=$1 row typed expected got want
    while IFS= read -r row; do
        [[ -z $row || $row == \#* ]] && continue
        eval "typed=(${row%%=>*})"        # the rows are this script's own, written in shell quoting
        eval "expected=(${row#*=>})"
        got=$(complete_words "${typed[@]}")
        want=$(printf '%s\n' "${expected[@]}")
        [[ $got == "$want" ]] || fail "in $1, completing ${row%%=>*}gives:
$got
instead of:
$want"
    done < <(iconv -f UTF-8 -t "$2" <<<"$ROWS")
}
ROWS=$(cat <<'TABLE'
vantrel SC                 => SCSI SCSI-1 SCSI-2 SCSI-3
vantrel --lookup キャ      => キャッシュメモリ
vantrel -l 10BASE          => 10BASE2 10BASE5 10BASE-T
# a-z count as A-Z, as the program folds them
vantrel -l sc              => SCSI SCSI-1 SCSI-2 SCSI-3
# full-width forms and the ideographic space count as ASCII, as the program folds them
vantrel ＳＣ               => SCSI SCSI-1 SCSI-2 SCSI-3
vantrel ｓｃｓ             => SCSI SCSI-1 SCSI-2 SCSI-3
vantrel -l １０ＢＡＳＥ５  => 10BASE5
vantrel 'ＰＥＮＴＩＵＭ　Ｐ' => 'PENTIUM\ PRO'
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
# one term at most: after a term, on its own or after --lookup, no other is offered
vantrel SCSI SC            =>
vantrel --lookup SCSI ''   =>
vantrel -l = SCSI ''       =>
vantrel SCSI -- ''         =>
vantrel SCSI --l           =>
vantrel SCSI -p            => -platform
# but option values are no terms
vantrel -platform xcb SCSI- => SCSI-1 SCSI-2 SCSI-3
vantrel -display :0 -l SCSI- => SCSI-1 SCSI-2 SCSI-3
vantrel -- -           =>
TABLE
)
check_rows C.UTF-8 UTF-8
# In the C locale the words come and go as UTF-8, as the program reads its arguments there:
# never as $'\343…'.
check_rows C UTF-8
# Under EUC-JP, the Japanese rows in EUC-JP; Ⅱ, which EUC-JP cannot write, is neither typed
# nor offered.
ROWS=$(grep -v "^vantrel 'PENTIUMⅡ'" <<<"${ROWS//" 'PENTIUM\ Ⅱ'"/}")
check_rows ja_JP.EUC-JP EUC-JP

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
