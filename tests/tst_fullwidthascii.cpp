// The folding of full-width ASCII forms and the ideographic space that the search box applies to
// text as it enters.

#include "FullWidthAscii.h"

#include <QTest>

class FullWidthAsciiTest : public QObject {
    Q_OBJECT
private slots:
    void folds_data();
    void folds();
};

void FullWidthAsciiTest::folds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("first of the range") << "！"
                                        << "!";
    QTest::newRow("last of the range") << "～"
                                       << "~";
    QTest::newRow("letters keep their case") << "ＰｃＭ"
                                             << "PcM";
    QTest::newRow("digits and symbols") << "ＰＣ－９８０１／Ａ＆Ｂ"
                                        << "PC-9801/A&B";
    QTest::newRow("backslash and quotes") << "＼＇＂｀"
                                          << "\\'\"`";
    QTest::newRow("ideographic space") << "IBM　PC"
                                       << "IBM PC";
    QTest::newRow("ASCII stays") << "EDO RAM pc 486DX2"
                                 << "EDO RAM pc 486DX2";
    // Just outside the range, and the look-alikes that are no full-width ASCII form.
    QTest::newRow("U+FF00 and U+FF5F stay")
        << QString::fromUtf16(u"\uFF00\uFF5F") << QString::fromUtf16(u"\uFF00\uFF5F");
    QTest::newRow("full-width yen and wave dash stay") << "￥〜"
                                                       << "￥〜";
    QTest::newRow("half-width katakana stays") << "ｶﾞｲｼﾞ"
                                               << "ｶﾞｲｼﾞ";
    QTest::newRow("kana, kanji, Roman numeral stay") << "キャッシュメモリ音源。Ⅱ"
                                                     << "キャッシュメモリ音源。Ⅱ";
    QTest::newRow("mixed") << "ＰＣＭ音源　ｐｃ"
                           << "PCM音源 pc";
}

void FullWidthAsciiTest::folds()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(foldFullWidthAscii(text), folded);
    QCOMPARE(foldFullWidthAscii(text).size(), text.size()); // positions in the text stay valid
}

QTEST_MAIN(FullWidthAsciiTest)
#include "tst_fullwidthascii.moc"
