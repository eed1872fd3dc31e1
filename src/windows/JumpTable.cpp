/*
 * Keeps the index window's jump commands as one constant table in bar order and hands it out as a
 * read-only span. SAKUIN::createJumpMenus walks the rows in order: a row whose name equals its
 * menu becomes a title of its own, and each run of consecutive rows with one menu name becomes one
 * drop-down, so a menu's rows must stay together; a menu name coming back after another would open
 * a second drop-down. A nonempty target is found in the list by its whole text, case ignored, so
 * it must match a label exactly apart from case; an empty target gets no handler.
 */
#include "JumpTable.h"

#include <array>

namespace {

// Targets are fixed texts, not worked out from the list. "S" selects "SCSI", the first label
// that begins with S, as its sister letters select the first label of theirs. The nine empty
// targets belong to letters and kana with which no label begins.
// clang-format off
constexpr std::array kJumpTable{
    JumpCommand{"SUJI", u"数字", "SUJI", u"数字", u"10base2"},
    JumpCommand{"AF", u"A-F", "a", u"A", u"A/D"},
    JumpCommand{"AF", u"A-F", "b", u"B", u"BABYAT"},
    JumpCommand{"AF", u"A-F", "c", u"C", u"CAD"},
    JumpCommand{"AF", u"A-F", "d", u"D", u"D/A"},
    JumpCommand{"AF", u"A-F", "e", u"E", u"EDO DRAM"},
    JumpCommand{"AF", u"A-F", "f", u"F", u"FD"},
    JumpCommand{"GL", u"G-L", "g", u"G", u"GB"},
    JumpCommand{"GL", u"G-L", "h", u"H", u"HUB"},
    JumpCommand{"GL", u"G-L", "i", u"I", u"I/Oデータ"},
    JumpCommand{"GL", u"G-L", "j", u"J", u"JPEG"},
    JumpCommand{"GL", u"G-L", "K", u"K", u"KB"},
    JumpCommand{"GL", u"G-L", "l", u"L", u"LAN"},
    JumpCommand{"MR", u"M-R", "m", u"M", u"MACINTOSH"},
    JumpCommand{"MR", u"M-R", "n", u"N", u"NOS"},
    JumpCommand{"MR", u"M-R", "o", u"O", u"OCR"},
    JumpCommand{"MR", u"M-R", "p", u"P", u"P54C"},
    JumpCommand{"MR", u"M-R", "q", u"Q", u""},
    JumpCommand{"MR", u"M-R", "r", u"R", u"RISC"},
    JumpCommand{"SX", u"S-X", "s", u"S", u"SCSI"},
    JumpCommand{"SX", u"S-X", "t", u"T", u"TB"},
    JumpCommand{"SX", u"S-X", "u", u"U", u"UNIX"},
    JumpCommand{"SX", u"S-X", "v", u"V", u"VGA"},
    JumpCommand{"SX", u"S-X", "w", u"W", u"WINDOWS"},
    JumpCommand{"SX", u"S-X", "x", u"X", u"X86"},
    JumpCommand{"YZ", u"Y-Z", "y", u"Y", u""},
    JumpCommand{"YZ", u"Y-Z", "z", u"Z", u"ZMODEM"},
    JumpCommand{"ag", u"あ行", "aa", u"あ", u"アーキテクチャ"},
    JumpCommand{"ag", u"あ行", "ii", u"い", u"インクジェットプリンタ"},
    JumpCommand{"ag", u"あ行", "uu", u"う", u"ウィザード"},
    JumpCommand{"ag", u"あ行", "ee", u"え", u"エイサー"},
    JumpCommand{"ag", u"あ行", "oo", u"お", u"オーバーフロー"},
    JumpCommand{"Kg", u"か行", "kaka", u"か", u"カーソル"},
    JumpCommand{"Kg", u"か行", "kiki", u"き", u"キャッシュメモリ"},
    JumpCommand{"Kg", u"か行", "kuku", u"く", u"クライアント"},
    JumpCommand{"Kg", u"か行", "keke", u"け", u""},
    JumpCommand{"Kg", u"か行", "koko", u"こ", u"コード"},
    JumpCommand{"sg", u"さ行", "sasa", u"さ", u"サードパーティー"},
    JumpCommand{"sg", u"さ行", "sisi", u"し", u"シーク"},
    JumpCommand{"sg", u"さ行", "susu", u"す", u"スイッチ"},
    JumpCommand{"sg", u"さ行", "sese", u"せ", u"セーブ"},
    JumpCommand{"sg", u"さ行", "soso", u"そ", u"ソート"},
    JumpCommand{"tg", u"た行", "tata", u"た", u"ターミネータ"},
    JumpCommand{"tg", u"た行", "titi", u"ち", u"チップセット"},
    JumpCommand{"tg", u"た行", "tutu", u"つ", u"ツイストペア線"},
    JumpCommand{"tg", u"た行", "tete", u"て", u"デバイス"},
    JumpCommand{"tg", u"た行", "toto", u"と", u"ドキュメント"},
    JumpCommand{"ng", u"な行", "nana", u"な", u"ナナオ"},
    JumpCommand{"ng", u"な行", "nini", u"に", u"ニフティーサーブ"},
    JumpCommand{"ng", u"な行", "nunu", u"ぬ", u""},
    JumpCommand{"ng", u"な行", "nene", u"ね", u"ネットスケープ"},
    JumpCommand{"ng", u"な行", "nono", u"の", u"ノンインターレース"},
    JumpCommand{"hg", u"は行", "haha", u"は", u"バージョン"},
    JumpCommand{"hg", u"は行", "hihi", u"ひ", u"ピアツーピア"},
    JumpCommand{"hg", u"は行", "huhu", u"ふ", u"ファイル"},
    JumpCommand{"hg", u"は行", "hehe", u"へ", u"ページモード"},
    JumpCommand{"hg", u"は行", "hoho", u"ほ", u"ポインタ"},
    JumpCommand{"mg", u"ま行", "mama", u"ま", u"マイクロアーキテクチャ"},
    JumpCommand{"mg", u"ま行", "mimi", u"み", u"メニュー"},
    JumpCommand{"mg", u"ま行", "mumu", u"む", u""},
    JumpCommand{"mg", u"ま行", "meme", u"め", u"メルコ"},
    JumpCommand{"mg", u"ま行", "momo", u"も", u"モジュール"},
    JumpCommand{"yg", u"や行", "yaya", u"や", u""},
    JumpCommand{"yg", u"や行", "yuyu", u"ゆ", u"ユーザー"},
    JumpCommand{"yg", u"や行", "yoyo", u"よ", u""},
    JumpCommand{"rg", u"ら行", "rara", u"ら", u"ライトプロテクト"},
    JumpCommand{"rg", u"ら行", "riri", u"り", u"リアルタイム処理"},
    JumpCommand{"rg", u"ら行", "ruru", u"る", u"ルータ"},
    JumpCommand{"rg", u"ら行", "rere", u"れ", u"レーザープリンタ"},
    JumpCommand{"rg", u"ら行", "roro", u"ろ", u"ローカルバス"},
    JumpCommand{"wg", u"わ行", "wawa", u"わ", u"ワークシート"},
    JumpCommand{"wg", u"わ行", "wowo", u"を", u""},
    JumpCommand{"wg", u"わ行", "nnnn", u"ん", u""},
    JumpCommand{"KANJI", u"漢字", "KANJI", u"漢字", u"圧縮ソフト"},
};
// clang-format on

} // namespace

// Returns a view, not a copy: the array and the string literals its rows point at have static
// storage, so callers may keep the span and its string views for as long as the program runs.
std::span<const JumpCommand> jumpTable()
{
    // The array converts to the span with its length taken from its type, so a row is added or
    // removed in the table alone; for example, a new row with menu "SX" placed after the "x" row
    // adds one command to the S-X drop-down, while the same row placed after "y" would start a
    // second S-X drop-down after Y-Z.
    return kJumpTable;
}
