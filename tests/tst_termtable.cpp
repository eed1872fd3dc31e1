// The term table and its lookups: content rules, exact matching and showEntry's steps.

#include "TermDisplay.h"
#include "TermLookup.h"
#include "TermTable.h"
#include "TextExport.h"
#include "Utf16Text.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

using dictionary::TermEntry;

namespace {

// Turns a 1-based position into the term table into an index. For example, at(1) reads element 0
// and at(447) reads element 446, which positions_data expects to be the last label. Callers must
// pass 1 or more, because 0 would become a huge unsigned index.
const TermEntry& at(int position)
{
    return dictionary::termTable()[static_cast<std::size_t>(position - 1)];
}

// Records what showEntry does, in order.
class RecordingDisplay : public dictionary::TermDisplay {
public:
    // Holds one string per display call, in the order showEntry makes them. showEntryStepsInOrder
    // compares the whole list, so both a missing call and a reordered call fail.
    QStringList steps;
    // Each setter tags its text with its own prefix ("Word=", "yomi=" or "Text1="), so the
    // recorded list shows which setter received which text.
    void setHeadwordText(std::u16string_view t) override { steps << "Word=" + toQString(t); }
    void setReadingText(std::u16string_view t) override { steps << "yomi=" + toQString(t); }
    void setExplanationText(std::u16string_view t) override { steps << "Text1=" + toQString(t); }
    void endFinding() override { steps << "end finding"; }
};

// Adds one data row per pair of texts, named after the first text of the pair.
template <std::size_t N> void addTextPairRows(const char16_t* const (&pairs)[N][2])
{
    // Each pair becomes one data row. The row's name is the first text encoded as UTF-8, so the
    // names of rows built from kana or kanji appear readable in Qt Test's output.
    for (const auto& pair : pairs) {
        const QString first = QString::fromUtf16(pair[0]);
        QTest::newRow(first.toUtf8()) << first << QString::fromUtf16(pair[1]);
    }
}

// Whether text writes word anywhere but as part of whole, a longer text that contains it.
bool writesApartFrom(const QString& text, const QString& word, const QString& whole)
{
    // This is where word sits inside whole. It is -1 when whole does not contain word, and then
    // every occurrence in text counts as standing apart.
    const qsizetype offset = whole.indexOf(word);
    // Searching again from at + 1, rather than from after the match, also finds occurrences that
    // overlap.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        // An occurrence counts as part of whole only when whole starts offset characters earlier
        // at that spot. For example, with word "ルータ" and whole "ルーター" (offset 0), the text "ルーターの"
        // gives "ルーター" at 0 and is not apart, but "ルータの" gives "ルータの", so the function returns
        // true.
        if (offset < 0 || at < offset || QStringView(text).mid(at - offset, whole.size()) != whole)
            return true;
    }
    // The function also returns false when word does not occur in text at all.
    return false;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. Each X_data slot supplies the
// rows that QFETCH reads in slot X.
class TermTableTest : public QObject {
    Q_OBJECT
private slots:
    void positions_data();
    void positions();
    void labelsAndHeadwordsAreWellFormed();
    void differingLabels_data();
    void differingLabels();
    void givenReadings_data();
    void givenReadings();
    void readingsFollowTheScriptRule();
    void emptyReadings();
    void explanations();
    void explanationsUseOneSpelling_data();
    void explanationsUseOneSpelling();
    void kanaEntriesPointToTheLatinEntry_data();
    void kanaEntriesPointToTheLatinEntry();
    void crossReferencesUseOneFormAndNameAnEntry();
    void everyTextSurvivesCodePage932();
    void simmIs874Bytes();
    void matching_data();
    void matching();
    void everyLabelAndHeadwordFindsItsOwnEntry();
    void showEntryStepsInOrder();
};

// The expected order puts Latin labels at 1–158, katakana at 159–402 and kanji at 403–447.
// "10BASE-T" at 3 comes after 10BASE2 and 10BASE5, although '-' comes before the digits by code
// unit.
void TermTableTest::positions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::newRow("first") << 1 << "10BASE2";
    QTest::newRow("last Latin") << 158 << "ZMODEM";
    QTest::newRow("first katakana") << 159 << "アーキテクチャ";
    QTest::newRow("カードバス") << 194 << "カードバス";
    QTest::newRow("スクリーンセーバー") << 248 << "スクリーンセーバー";
    QTest::newRow("セクタ") << 256 << "セクタ";
    QTest::newRow("フォント") << 338 << "フォント";
    QTest::newRow("last katakana") << 402 << "ワクチン";
    QTest::newRow("first kanji") << 403 << "圧縮ソフト";
    QTest::newRow("last") << 447 << "補助記憶装置";
    QTest::newRow("full stop kept") << 262 << "ダイアログボックス。";
    QTest::newRow("hyphen passed over") << 3 << "10BASE-T";
    QTest::newRow("prefix first") << 57 << "COMMAND";
}

void TermTableTest::positions()
{
    QFETCH(int, position);
    QFETCH(QString, label);
    // This compares the index label, not the headword. Position 262 keeps the full stop that its
    // headword "ダイアログボックス" lacks.
    QCOMPARE(toQString(at(position).indexLabel), label);
}

void TermTableTest::labelsAndHeadwordsAreWellFormed()
{
    // Uniqueness is checked when the table is compiled; lengths and characters are not.
    for (const TermEntry& e : dictionary::termTable()) {
        for (const QString& text : {toQString(e.indexLabel), toQString(e.headword)}) {
            // size() counts UTF-16 code units, so a character outside the BMP would count twice
            // toward the limit of 19.
            QVERIFY2(text.size() >= 2 && text.size() <= 19, qPrintable(text));
            for (QChar c : text) {
                const char16_t u = c.unicode();
                QVERIFY2(!(u >= u'a' && u <= u'z'), qPrintable(text));
                QVERIFY2(!(u >= 0xFF01 && u <= 0xFF5E), qPrintable(text)); // full-width ASCII
                QVERIFY2(!(u >= 0xFF61 && u <= 0xFF9F), qPrintable(text)); // half-width kana
            }
        }
    }
}

void TermTableTest::differingLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("headword");
    const char16_t* pairs[][2] = {
        {u"EDO DRAM", u"EDO RAM"},
        {u"OVERDRIVEプロセッサ", u"OVERDIRIVEプロセッサ"},
        {u"PENTIUMⅡ", u"PENTIUM Ⅱ"},
        {u"RS-232", u"RS-232C"},
        {u"ST-506インターフェイス", u"ST-506インターフェース"},
        {u"サードパーティー", u"サードパティー"},
        {u"シリアルインターフェイス", u"シリアルインターフェース"},
        {u"スタンダードモード", u"スタンダートモード"},
        {u"ダイアログボックス。", u"ダイアログボックス"},
        {u"ドラッグアンドドロップ", u"ドラックアンドドロップ"},
        {u"パラレルインターフェイス", u"パラレルインターフェース"},
        {u"プログラミング言語", u"プログラムミング言語"},
        {u"ワークステーション", u"ワークステション"},
        {u"記憶メディア", u"記録メディア"},
    };
    addTextPairRows(pairs);
}

void TermTableTest::differingLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, headword);
    // The label and the headword must lead to the same entry, while each lookup matches only its
    // own field. For example, "PENTIUMⅡ" is found only as a label and "PENTIUM Ⅱ" only as a
    // headword.
    const TermEntry* byLabel = dictionary::findByLabel(toView(label));
    QVERIFY(byLabel);
    QCOMPARE(dictionary::findByHeadword(toView(headword)), byLabel);
    QCOMPARE(toQString(byLabel->headword), headword);
    // The label is no headword, and the headword no label.
    QCOMPARE(dictionary::findByHeadword(toView(label)), nullptr);
    QCOMPARE(dictionary::findByLabel(toView(headword)), nullptr);
}

void TermTableTest::givenReadings_data()
{
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("reading");
    const char16_t* rows[][2] = {
        {u"10BASE2", u"テンベースツー"},
        {u"286", u"ニーハチロク"},
        {u"PENTIUM ODP FOR 486", u"ペンティアムオーバードライブプロセッサヨンハチロク"},
        {u"IBM PC/AT", u"アイビーエム ピーシーエーティー"},
        {u"8ビットPC", u"ハチビットパソコン"},
        {u"DMA転送", u"ディーエムエー転送"},
        {u"A/D", u"エーディー変換"},
        {u"フリーウェア", u"FREEWARE"},
        {u"プルダウンメニュー", u"PULLDOWNMENU"},
        {u"ドラックアンドドロップ", u"DRAG AND DROP"},
        {u"ビデオRAM", u"VRAM"},
        {u"ドスブイ", u"DOS/V"},
        {u"仮想8086モード", u"VIRTUAL8086MODE"},
        {u"音声合成", u"VOICE SYNTHESIS"},
        {u"割り込み", u"INTERRUPT"},
        {u"EDO RAM", u"イーディーオーラム"},
    };
    addTextPairRows(rows);
}

void TermTableTest::givenReadings()
{
    QFETCH(QString, headword);
    QFETCH(QString, reading);
    const TermEntry* entry = dictionary::findByHeadword(toView(headword));
    QVERIFY(entry);
    QCOMPARE(toQString(entry->reading), reading);
}

void TermTableTest::readingsFollowTheScriptRule()
{
    // The katakana range ends at U+30FC, so it includes the middle dot and the long-vowel mark "ー"
    // that many readings contain.
    const auto katakana = [](QChar c) { return c.unicode() >= 0x30A1 && c.unicode() <= 0x30FC; };
    const auto kanji = [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; };
    for (const TermEntry& e : dictionary::termTable()) {
        const QString reading = toQString(e.reading);
        if (reading.isEmpty())
            continue;
        QVERIFY2(reading.size() <= 41, qPrintable(reading));
        QVERIFY2(reading.trimmed() == reading && !reading.contains("  "), qPrintable(reading));
        // front() needs a non-empty headword. This test relies on the length rule in
        // labelsAndHeadwordsAreWellFormed rather than checking it here.
        const QChar first = QChar(e.headword.front());
        // A headword is Latin when its first character is an ASCII letter or digit. "286" and
        // "8ビットPC" count as Latin and must be read in katakana or kanji. "フリーウェア" does not count,
        // so its reading "FREEWARE" must use upper case, digits, spaces or '/'.
        const bool latinHeadword = first.unicode() < 0x80 && first.isLetterOrNumber();
        for (QChar c : reading) {
            // '/' is allowed only on the Latin side of the rule, for readings such as "DOS/V".
            const bool ok = latinHeadword
                                ? katakana(c) || kanji(c) || c == u' '
                                : (c >= u'A' && c <= u'Z') || c.isDigit() || c == u' ' || c == u'/';
            QVERIFY2(ok, qPrintable(toQString(e.headword) + ": " + reading));
        }
    }
}

void TermTableTest::emptyReadings()
{
    QSet<QString> empty;
    for (const TermEntry& e : dictionary::termTable()) {
        if (e.reading.empty())
            empty.insert(toQString(e.headword));
    }
    const QSet<QString> expected = {"加賀電子",
                                    "外字",
                                    "輝度",
                                    "専用紙",
                                    "総合ソフト",
                                    "同期転送",
                                    "非同期転送",
                                    "物理メモリ",
                                    "文字化け",
                                    "歩留まり",
                                    "メルコ",
                                    "ディファレンシャル伝送",
                                    "アメリカのCPUメーカー"};
    // Comparing sets ignores order. The set must match exactly, so one extra or one missing empty
    // reading fails the test.
    QCOMPARE(empty, expected);
}

void TermTableTest::explanations()
{
    QList<qsizetype> lengths;
    int ideographicSpaceStarts = 0;
    bool tilde = false, circled = false, fullWidthHyphen = false;
    for (const TermEntry& e : dictionary::termTable()) {
        const QString text = toQString(e.explanation);
        QVERIFY2(text.size() >= 10 && text.size() <= 490, qPrintable(toQString(e.headword)));
        lengths.append(text.size());
        // The bool adds 1 for each explanation that opens with an ideographic space.
        ideographicSpaceStarts += text.startsWith(u'\u3000');
        tilde |= text.contains(u'～');
        circled |= text.contains(u'①');
        fullWidthHyphen |= text.contains(u'－');
    }
    const TermEntry* pico = dictionary::findByHeadword(u"ピコ秒");
    const TermEntry* simm = dictionary::findByHeadword(u"SIMM");
    QVERIFY(pico && simm);
    QCOMPARE(toQString(pico->explanation), "一兆分の一秒のこと。");
    // SIMM's explanation sits exactly at the 490-unit maximum that the loop above allows.
    QCOMPARE(simm->explanation.size(), std::size_t(490));
    QCOMPARE(ideographicSpaceStarts, 2);
    QVERIFY(tilde && circled && fullWidthHyphen);
    std::sort(lengths.begin(), lengths.end());
    // With an even number of lengths, this takes the upper of the two middle values.
    const qsizetype median = lengths[lengths.size() / 2];
    QVERIFY2(median >= 150 && median <= 190, qPrintable(QString::number(median)));
    const qsizetype total = std::accumulate(lengths.begin(), lengths.end(), qsizetype(0));
    QVERIFY2(total >= 72000 && total <= 88000, qPrintable(QString::number(total)));
}

void TermTableTest::explanationsUseOneSpelling_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("preferred");
    const char16_t* rows[][2] = {
        {u"インタフェース", u"インターフェース"},
        {u"仮想86モード", u"仮想8086モード"},
        {u"エンハンストモード", u"386エンハンスドモード"},
        {u"￥", u"C:\\"},
        {u"MB/秒", u"MB/s"},
        {u"KB/秒", u"KB/s"},
        {u"1.2MB形式", u"1.25MB形式"},
        {u"(1)", u"①"},
        {u"（1）", u"①"},
        {u"cd/m2", u"cd/㎡"},
        {u"サーバや", u"サーバーや"},
        {u"サーバの", u"サーバーの"},
        {u"ジャンパー", u"ジャンパ"},
        {u"バスマスター", u"バスマスタ"},
        {u"ルーター", u"ルータ"},
        {u"ヘッダー", u"ヘッダ"},
        {u"プリンター", u"プリンタ"},
        {u"一次キャッシュ", u"1次キャッシュ"},
        {u"二次キャッシュ", u"2次キャッシュ"},
        {u"グラフィックアクセラレータ", u"グラフィックスアクセラレータ"},
        {u"グラフィックカード", u"グラフィックスカード"},
        {u"グラフィックボード", u"グラフィックスボード"},
        {u"カテゴリー", u"カテゴリ"},
        {u"高級言語", u"高水準言語"},
        {u"シーク時間", u"シークタイム"},
        {u"IEEE1394", u"IEEE 1394"},
        {u"ナノ秒", u"0ns"},
        {u"rpm", u"毎分"},
        {u"Ctrl+", u"[Ctrl]+"},
        {u"Alt+", u"[Alt]+"},
        {u"マイクロソフト", u"Microsoft"},
        {u"ゼロックス", u"Xerox"},
        {u"アップルの", u"Appleの"},
        {u"コダック", u"Kodak"},
        {u"スティーブ・ジョブズ", u"Steve Jobs"},
        {u"ジャストシステムのATOKやVJE", u"バックスのVJE"},
        {u"132MB/s", u"133MB/s"},
        {u"Windows 95は386以上", u"386DX以上"},
        {u"1960年に最初の版が", u"COBOL-60"},
        {u"バッテリー", u"バッテリ"},
        {u"プログラマー", u"プログラマ"},
        {u"プレーヤー", u"プレーヤ"},
        {u"Lisp", u"LISP"},
        {u"WWWページ", u"Webページ"},
        {u"WWWのページ", u"Webページ"},
        {u"PC-98シリーズ", u"PC-9800シリーズ"},
        {u"PC-9801シリーズ", u"PC-9800シリーズ"},
        {u"65536", u"65,536"},
        {u"4096色", u"4,096色"},
        {u", ", u"、"},
        {u"英字の項", u"の項を参照。"},
        {u"の項で扱う", u"の項を参照。"},
        {u"ウイルス", u"ウィルス"},
        {u"マスター", u"マスタ"},
        {u"グラフィック", u"グラフィックス"},
        {u"ビデオカード", u"グラフィックスカード（グラフィックスボード、ビデオカードとも呼ぶ）"},
        {u"グラフィックスボード",
         u"グラフィックスカード（グラフィックスボード、ビデオカードとも呼ぶ）"},
        {u"アクセラレータボード", u"グラフィックスカード"},
        {u"Plug and Play", u"プラグアンドプレイ"},
        {u"ミリ秒", u"ミリ秒(ms)"},
        {u"AT互換", u"PC/AT互換"},
        {u"486がライトスルー", u"初期の486がライトスルー"},
        {u"クロックは16～33MHz", u"Intel製が16～33MHz"},
    };
    addTextPairRows(rows);
}

// One fact, one spelling: the entries name the same things the same way, so that a reader
// moving between entries meets no second form of a term, unit or path. A variant may stand
// inside the preferred text itself, where an entry introduces a unit or names the other forms
// once. An entry whose own headword is written the variant way writes it that way throughout,
// and an abbreviation's own entry spells the abbreviation out.
void TermTableTest::explanationsUseOneSpelling()
{
    QFETCH(QString, variant);
    QFETCH(QString, preferred);
    bool preferredSeen = false;
    for (const TermEntry& e : dictionary::termTable()) {
        const QString text = toQString(e.explanation);
        const QString headword = toQString(e.headword);
        // An explanation that begins with the variant followed by "の略" is skipped entirely. It is
        // neither checked nor counted toward preferredSeen.
        if (text.startsWith(variant + QStringLiteral("の略")))
            continue;
        // When the headword itself writes the variant, the roles swap. For example, with the pair
        // (ルーター, ルータ), an entry whose headword contains "ルーター" may write "ルータ" only as part of
        // "ルーター".
        if (writesApartFrom(headword, variant, preferred))
            QVERIFY2(!writesApartFrom(text, preferred, variant), qPrintable(headword));
        else
            QVERIFY2(!writesApartFrom(text, variant, preferred), qPrintable(headword));
        // preferredSeen makes a row fail when its preferred text appears in no explanation, so a
        // misspelt row cannot pass with nothing to check.
        preferredSeen |= text.contains(preferred);
    }
    QVERIFY(preferredSeen);
}

void TermTableTest::kanaEntriesPointToTheLatinEntry_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("target");
    const char16_t* pairs[][2] = {
        {u"アスキー", u"ASCII"},
        {u"アプティバ", u"APTIVA"},
        {u"ウィンドウズ", u"WINDOWS"},
        {u"エグゼ", u"EXE"},
        {u"エニアック", u"ENIAC"},
        {u"エムペグ", u"MPEG"},
        {u"コボル", u"COBOL"},
        {u"ジェーペグ", u"JPEG"},
        {u"シスク", u"CISC"},
        {u"ドスブイ", u"DOS/V"},
        {u"バグ", u"BUG"},
        {u"ハブ", u"HUB"},
        {u"ペンティアム", u"PENTIUM"},
        {u"マッキントッシュ", u"MACINTOSH"},
        {u"リスク", u"RISC"},
    };
    addTextPairRows(pairs);
}

// A kana entry whose term has a fuller Latin-letter entry names the term in its own words and
// sends the reader on to that entry.
void TermTableTest::kanaEntriesPointToTheLatinEntry()
{
    QFETCH(QString, label);
    QFETCH(QString, target);
    const TermEntry* entry = dictionary::findByLabel(toView(label));
    const TermEntry* fuller = dictionary::findByLabel(toView(target));
    QVERIFY(entry && fuller);
    const QString text = toQString(entry->explanation);
    QVERIFY2(
        text.contains(QStringLiteral("詳しくは「") + target + QStringLiteral("」の項を参照。")),
        qPrintable(text));
    // The first sentence says what the term is, not only how it is read.
    QVERIFY2(!text.section(u'。', 0, 0).contains(u"読"), qPrintable(text));
}

// Every pointer to another entry has one wording and names a label the index lists.
void TermTableTest::crossReferencesUseOneFormAndNameAnEntry()
{
    // "の項" counts as a reference unless "目" follows it, so "の項目" is not treated as a pointer.
    static const QRegularExpression anyReference(QStringLiteral("の項(?!目)"));
    static const QRegularExpression reference(QStringLiteral("詳しくは「([^」]+)」の項を参照。"));
    qsizetype references = 0;
    for (const TermEntry& e : dictionary::termTable()) {
        const QString text = toQString(e.explanation);
        const QString headword = toQString(e.headword);
        qsizetype wellFormed = 0;
        for (const QRegularExpressionMatch& m : reference.globalMatch(text)) {
            const TermEntry* target = dictionary::findByLabel(toView(m.captured(1)));
            // The quoted label must exist as an index label and must not be the referring entry's
            // own label.
            QVERIFY2(target && target != &e, qPrintable(headword + ": " + m.captured(1)));
            ++wellFormed;
        }
        // Every "の項" must belong to a well-formed reference, so another wording such as "の項で扱う"
        // makes the counts differ.
        QVERIFY2(text.count(anyReference) == wellFormed, qPrintable(headword));
        references += wellFormed;
    }
    QVERIFY(references > 0);
}

void TermTableTest::everyTextSurvivesCodePage932()
{
    // isValid() is false when this Qt cannot decode that codec name, and the test then fails
    // rather than passing without any checks.
    QStringDecoder decoder("windows-31j");
    QVERIFY(decoder.isValid());
    for (const TermEntry& e : dictionary::termTable()) {
        for (std::u16string_view field : {e.headword, e.indexLabel, e.reading, e.explanation}) {
            const QString text = toQString(field);
            const std::optional<QByteArray> bytes = TextExport::toCodePage932(text);
            QVERIFY2(bytes, qPrintable(text));
            const QString back = decoder.decode(*bytes);
            // The decoded text must equal the original, not merely convert without error.
            // Otherwise, bytes that decode to some other character would go unnoticed.
            QVERIFY2(!decoder.hasError() && back == text, qPrintable(text));
        }
    }
}

void TermTableTest::simmIs874Bytes()
{
    const TermEntry* simm = dictionary::findByHeadword(u"SIMM");
    QVERIFY(simm);
    const std::optional<QByteArray> bytes = TextExport::toCodePage932(toQString(simm->explanation));
    QVERIFY(bytes);
    // SIMM's 490 code units become 874 bytes. Code page 932 uses one or two bytes per character,
    // so this means 384 two-byte and 106 one-byte characters (2·384 + 106 = 874, and 384 + 106 =
    // 490).
    QCOMPARE(bytes->size(), 874);
}

void TermTableTest::matching_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asLabel");
    QTest::addColumn<bool>("asHeadword");
    // Both lookups match exactly and fold nothing. Case, width, kana type, spacing, partial text,
    // empty text, very long text and a lone surrogate all find nothing unless the text equals a
    // stored field.
    QTest::newRow("exact") << "PENTIUM" << true << true;
    QTest::newRow("lower case") << "pentium" << false << false;
    QTest::newRow("lower case with space") << "pentium pro" << false << false;
    QTest::newRow("full-width letters") << "ＰＣ" << false << false;
    QTest::newRow("leading space") << " PENTIUM PRO" << false << false;
    QTest::newRow("trailing space") << "PENTIUM PRO " << false << false;
    QTest::newRow("ideographic space") << "PENTIUM\u3000PRO" << false << false;
    QTest::newRow("partial text") << "PENTIU" << false << false;
    QTest::newRow("empty text") << "" << false << false;
    QTest::newRow("PENTIUM Ⅱ") << "PENTIUM Ⅱ" << false << true;
    QTest::newRow("PENTIUMⅡ") << "PENTIUMⅡ" << true << false;
    QTest::newRow("hiragana for katakana") << "ぱそこん" << false << false;
    QTest::newRow("katakana") << "パソコン" << true << true;
    QTest::newRow("label keeps its full stop") << "ダイアログボックス。" << true << false;
    QTest::newRow("long text") << QString(100000, u'A') << false << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false << false;
}

void TermTableTest::matching()
{
    QFETCH(QString, text);
    QFETCH(bool, asLabel);
    QFETCH(bool, asHeadword);
    const TermEntry* byLabel = dictionary::findByLabel(toView(text));
    const TermEntry* byHeadword = dictionary::findByHeadword(toView(text));
    QCOMPARE(byLabel != nullptr, asLabel);
    QCOMPARE(byHeadword != nullptr, asHeadword);
    // A hit must hold exactly the text that was looked up, not merely some entry.
    if (byLabel)
        QCOMPARE(toQString(byLabel->indexLabel), text);
    if (byHeadword)
        QCOMPARE(toQString(byHeadword->headword), text);
}

void TermTableTest::everyLabelAndHeadwordFindsItsOwnEntry()
{
    for (const TermEntry& e : dictionary::termTable()) {
        // The lookups are compared by address. If two entries shared a label or headword, at least
        // one of them would fail this check.
        QCOMPARE(dictionary::findByLabel(e.indexLabel), &e);
        QCOMPARE(dictionary::findByHeadword(e.headword), &e);
    }
}

void TermTableTest::showEntryStepsInOrder()
{
    RecordingDisplay display;
    const TermEntry* entry = dictionary::findByLabel(u"EDO DRAM");
    QVERIFY(entry);
    // showEntry receives the index label as the word to show, so the first step is "Word=EDO DRAM"
    // rather than the headword "EDO RAM". The reading and the explanation follow, and endFinding
    // comes last.
    dictionary::showEntry(display, *entry, entry->indexLabel);
    const QStringList expected = {"Word=EDO DRAM", "yomi=イーディーオーラム",
                                  "Text1=" + toQString(entry->explanation), "end finding"};
    QCOMPARE(display.steps, expected);
}

// QTEST_GUILESS_MAIN starts only a QCoreApplication, because these checks need no widgets.
QTEST_GUILESS_MAIN(TermTableTest)
#include "tst_termtable.moc"
