// The one check every address from a server record passes, and the other small edges where
// outside text meets the app: path segments made of ids, and console lines.
#include "ConsoleCapture.h"

#include "Library/Console.h"
#include "Library/PathSegment.h"
#include "Library/RecordAddress.h"
#include "Library/WebUrl.h"

#include <QTest>

class tst_WebUrl : public QObject {
    Q_OBJECT

private slots:
    void recordAddresses_data()
    {
        QTest::addColumn<QString>("text");
        // The encoded URL that passes, or empty when the address is refused.
        QTest::addColumn<QString>("accepted");
        QTest::newRow("https") << "https://cdn.school.test/v/1.mp4"
                               << "https://cdn.school.test/v/1.mp4";
        QTest::newRow("plain http") << "http://10.0.0.5:8080/a.pdf"
                                    << "http://10.0.0.5:8080/a.pdf";
        QTest::newRow("raw spaces") << "http://cdn.school.test/videos/Cell Division part 1.mp4"
                                    << "http://cdn.school.test/videos/Cell%20Division%20part%201.mp4";
        QTest::newRow("bar") << "http://cdn.school.test/a|b.pdf"
                             << "http://cdn.school.test/a%7Cb.pdf";
        QTest::newRow("surrounding blanks and a line break") << " \thttp://cdn.school.test/a\n.mp3 "
                                                             << "http://cdn.school.test/a.mp3";
        QTest::newRow("IDN host") << "http://bücher.example/x.png"
                                  << "http://xn--bcher-kva.example/x.png";
        QTest::newRow("upper-case scheme") << "HTTPS://cdn.school.test/x"
                                           << "https://cdn.school.test/x";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("qrc") << "qrc:/qt/qml/Kestrune/MyApp.qml"
                             << "";
        QTest::newRow("math image provider") << "image://math/\\input{/etc/passwd}"
                                             << "";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo="
                              << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("relative") << "/uploads/a.png"
                                  << "";
        QTest::newRow("scheme without host") << "http:/uploads/a.png"
                                             << "";
        QTest::newRow("user info") << "http://ada:secret@cdn.school.test/a.png"
                                   << "";
        QTest::newRow("bad port") << "http://cdn.school.test:99999/a.png"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void recordAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, accepted);
        const QUrl url = WebUrl::fromRecord(text);
        QCOMPARE(QString::fromUtf8(url.toEncoded()), accepted);
        QCOMPARE(url.isValid(), !accepted.isEmpty());
        // QML reaches the same check; a value that is not text is no address.
        QCOMPARE(RecordAddress::web(text), url);
        QVERIFY(RecordAddress::web(QVariant(42)).isEmpty());
    }

    void idsAsPathSegments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        QTest::newRow("number") << "17"
                                << "17";
        QTest::newRow("slash and query") << "../1?x=2 b"
                                         << "..%2F1%3Fx%3D2%20b";
        QTest::newRow("encoded dots stay text") << "%2e%2e"
                                                << "%252e%252e";
        QTest::newRow("dot") << "."
                             << "";
        QTest::newRow("dot dot") << ".."
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void idsAsPathSegments()
    {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        QCOMPARE(PathSegment::of(id).value_or(QString()), segment);
    }

    void consoleLinesEscapeControlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << "HTTP 404: Not Found"
                               << "HTTP 404: Not Found";
        QTest::newRow("terminal escape") << "a\x1b]2;owned\x07z"
                                         << "a\\x1b]2;owned\\x07z";
        QTest::newRow("line breaks") << "one\r\ntwo"
                                     << "one\\x0d\\x0atwo";
        QTest::newRow("tab and DEL") << "a\tb\x7f"
                                     << "a\\x09b\\x7f";
        QTest::newRow("C1 control") << QStringLiteral("a\u009bz") << "a\\x9bz";
        QTest::newRow("other text kept") << QStringLiteral("Grüße ∑ 😀") << QStringLiteral("Grüße ∑ 😀");
    }

    void consoleLinesEscapeControlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        ConsoleCapture console;
        Console::line(text);
        QCOMPARE(console.lines(), QStringList { printed });
    }
};

QTEST_GUILESS_MAIN(tst_WebUrl)
#include "tst_WebUrl.moc"
