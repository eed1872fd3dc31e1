// The matching behind the desktop's search: typed words folded as the search box folds them, then
// headwords and index labels exactly, by prefix, and readings by prefix, kana of either kind alike.

#include "SearchQuery.h"
#include "TermMatch.h"
#include "Utf16Text.h"

#include <QTest>

class TermMatchTest : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void hugeQueryMatchesNothing();
};

void TermMatchTest::matches_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("headwords");
    // How each was matched: E exactly, P by the beginning of its headword or label, R of its
    // reading.
    QTest::addColumn<QString>("kinds");
    using L = QStringList;
    QTest::newRow("prefix, in index order")
        << L{"scs"} << L{"SCSI", "SCSI-1", "SCSI-2", "SCSI-3"} << QString("PPPP");
    QTest::newRow("exact before prefix")
        << L{"scsi"} << L{"SCSI", "SCSI-1", "SCSI-2", "SCSI-3"} << QString("EPPP");
    QTest::newRow("full-width letters")
        << L{"ＳＣＳＩ"} << L{"SCSI", "SCSI-1", "SCSI-2", "SCSI-3"} << QString("EPPP");
    QTest::newRow("digits first") << L{"10base"} << L{"10BASE2", "10BASE5", "10BASE-T"}
                                  << QString("PPP");
    QTest::newRow("exact, nothing longer") << L{"scsi-2"} << L{"SCSI-2"} << QString("E");
    QTest::newRow("katakana") << L{"キャッシュ"} << L{"キャッシュメモリ"} << QString("P");
    QTest::newRow("hiragana as katakana")
        << L{"きゃっしゅ"} << L{"キャッシュメモリ"} << QString("P");
    QTest::newRow("reading by prefix, in hiragana")
        << L{"すかじー"} << L{"SCSI", "SCSI-1", "SCSI-2", "SCSI-3"} << QString("RRRR");
    QTest::newRow("an English reading") << L{"free"} << L{"フリーウェア"} << QString("R");
    // The exact headword, its prefixes, then the entry whose reading it is; five at most.
    QTest::newRow("at most five") << L{"pentium"}
                                  << L{"PENTIUM", "PENTIUM ODP FOR 486", "PENTIUM PRO", "PENTIUM Ⅱ",
                                       "ペンティアム"}
                                  << QString("EPPPR");
    QTest::newRow("kana headword, then readings")
        << L{"ぺんてぃあむ"}
        << L{"ペンティアム", "PENTIUM", "PENTIUM ODP FOR 486", "PENTIUM PRO", "PENTIUM Ⅱ"}
        << QString("ERRRR");
    QTest::newRow("words joined by one space")
        << L{"ibm", "pc"} << L{"IBM PC", "IBM PC/AT"} << QString("EP");
    QTest::newRow("ideographic space between words")
        << L{"ＩＢＭ　ＰＣ/"} << L{"IBM PC/AT"} << QString("P");
    QTest::newRow("white space around") << L{"  edo ", "", "ram "} << L{"EDO RAM"} << QString("E");
    QTest::newRow("the label finds its entry once")
        << L{"edo dram"} << L{"EDO RAM"} << QString("E");
    QTest::newRow("label with a full stop")
        << L{"だいあろぐぼっくす。"} << L{"ダイアログボックス"} << QString("E");
    QTest::newRow("kanji") << L{"外部"} << L{"外部クロック", "外部バス", "外部記憶装置"}
                           << QString("PPP");
    QTest::newRow("a miss") << L{"xyzzy"} << L{} << QString("");
    QTest::newRow("no words") << L{} << L{} << QString("");
    QTest::newRow("only spaces") << L{" ", "　"} << L{} << QString("");
    QTest::newRow("half-width katakana is no kana here") << L{"ｷｬｯｼｭ"} << L{} << QString("");
}

void TermMatchTest::matches()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, headwords);
    QFETCH(QString, kinds);
    QStringList found;
    QString foundKinds;
    for (const dictionary::TermMatch& match :
         dictionary::matchTerms(toView(SearchQuery::foldedWords(words)))) {
        found << toQString(match.entry->headword);
        foundKinds += match.kind == dictionary::MatchKind::Exact    ? 'E'
                      : match.kind == dictionary::MatchKind::Prefix ? 'P'
                                                                    : 'R';
    }
    QCOMPARE(found, headwords);
    QCOMPARE(foundKinds, kinds);
}

void TermMatchTest::hugeQueryMatchesNothing()
{
    // A key is at most a few dozen characters: a long query is turned away before any comparison.
    const QString huge = QStringLiteral("SCSI") + QString(1 << 20, QLatin1Char('I'));
    QVERIFY(dictionary::matchTerms(toView(huge)).empty());
    const QString justOver = QString(dictionary::kLongestMatchable + 1, QLatin1Char('S'));
    QVERIFY(dictionary::matchTerms(toView(justOver)).empty());
}

QTEST_MAIN(TermMatchTest)
#include "tst_termmatch.moc"
