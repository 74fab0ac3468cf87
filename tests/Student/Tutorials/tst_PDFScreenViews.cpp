/*
 * Tests how the PDF viewer's state reacts to files written into a temporary folder. Bytes that are
 * not a whole PDF must end in the Failed view with exactly one console reason. A generated
 * password-locked PDF must ask for its password, refuse a wrong one and open with the right one.
 * The locked file is built in memory from its encryption entries and a cross-reference table, and
 * each test captures the console so the logged lines can be checked once the view settles.
 */
#include "ConsoleCapture.h"

#include "Student/Tutorials/PDFScreenState.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keystream cipher in two passes: the key schedule permutes the 256 bytes driven by the key bytes
// taken in turn, then each data byte is XORed with a byte picked from the still-changing
// permutation, so a second call with the same key restores the input.
QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        // The key repeats across the schedule: with a 5-byte key, step i reads key byte i % 5.
        j = (j + s[i] + static_cast<unsigned char>(key.at(i % key.size()))) % 256;
        std::swap(s[i], s[j]);
    }
    // Starts from a copy so each byte is XORed in place; the output is as long as the input.
    QByteArray out = data;
    for (int n = 0, i = 0, j = 0; n < out.size(); ++n) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        out[n] = static_cast<char>(out.at(n) ^ s[(s[i] + s[j]) % 256]);
    }
    return out;
}

QByteArray md5(const QByteArray &data)
{
    // A 16-byte digest; callers cut it to 5 bytes where a 40-bit key is needed.
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

// A one-page PDF locked with `password` by the standard security handler (revision 2,
// 40-bit RC4). It holds no strings or streams, so only the keys need working out.
QByteArray lockedPdf(const QByteArray &password)
{
    const QByteArray pad
        = QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
    // Every password is followed by the fixed bytes and cut to 32, so each padded value is exactly
    // 32 bytes long.
    const auto padded = [&pad](const QByteArray &text) { return (text + pad).left(32); };
    // A fixed digest as the document's identifier keeps the file identical on every run; it enters
    // the key and is written twice into the trailer.
    const QByteArray id = md5("a locked document");
    const QByteArray owner = rc4(md5(padded("the owner")).left(5), padded(password));
    const QByteArray permissions = QByteArray::fromHex("FCFFFFFF"); // -4, little-endian
    // The key mixes the padded password, the owner entry, the permission bytes and the identifier
    // in that order, so a reader given the same password recomputes these 5 bytes.
    const QByteArray key = md5(padded(password) + owner + permissions + id).left(5);
    const QByteArray user = rc4(key, pad);

    // Objects are numbered from 1 in list order (catalog 1, page tree 2, page 3, encryption
    // dictionary 4), matching the references inside them and in the trailer.
    const QList<QByteArray> objects { "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Filter /Standard /V 1 /R 2 /O <" + owner.toHex() + "> /U <" + user.toHex() + "> /P -4 >>" };
    QByteArray file = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype n = 0; n < objects.size(); ++n) {
        // Offset taken before the object is appended; the first is 9, the length of the header
        // line.
        offsets << file.size();
        file += QByteArray::number(n + 1) + " 0 obj\n" + objects.at(n) + "\nendobj\n";
    }
    const qsizetype xref = file.size();
    // Five entries, the free entry 0 and one per object, each exactly 20 bytes with its trailing
    // space and newline.
    file += "xref\n0 5\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        file += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    file += "trailer\n<< /Size 5 /Root 1 0 R /Encrypt 4 0 R /ID [<" + id.toHex() + "> <" + id.toHex()
        + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return file;
}

} // namespace

// What the document viewer says about a file it cannot show at once: plain words for a
// document that cannot be opened (the reason on the console), the password of a locked one.
class TestPDFScreenViews : public QObject {
    Q_OBJECT
private:
    QTemporaryDir folder;

    // Returns an empty path if opening or writing falls short. Reusing a name replaces the earlier
    // contents, since WriteOnly truncates the file.
    QString written(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    void aDocumentThatCannotBeOpenedIsToldPlainly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("withdrawn (an HTML page)")
            << QByteArray("<html><body>Gone</body></html>") << "PDF failed to load: invalid file format";
        QTest::newRow("cut short") << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog")
                                   << "PDF failed to load: ";
        // The truncated and empty rows only fix the common prefix; the test still demands some
        // text after it.
        QTest::newRow("empty") << QByteArray() << "PDF failed to load: ";
    }

    void aDocumentThatCannotBeOpenedIsToldPlainly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ConsoleCapture console;
        PDFScreenState screen;
        screen.setPath(written(QStringLiteral("damaged.pdf"), bytes));
        // Loading finishes later, so the view is polled; an empty path from a failed write would
        // give NoFile and fail here.
        QTRY_COMPARE(screen.view(), PDFScreenState::Failed);
        QCOMPARE(screen.failure(), QStringLiteral("This document could not be opened."));
        const QStringList told = console.startingWith(QStringLiteral("PDF failed to load: "));
        // Exactly one reason line for each failed load.
        QCOMPARE(told.size(), 1);
        // Always a reason, never an empty one.
        QVERIFY2(told.first().startsWith(reason) && !told.first().endsWith(QLatin1String(": ")),
            qPrintable(told.first()));
    }

    // Asked for, refused when wrong, opened when right.
    void aLockedDocumentAsksForItsPassword()
    {
        ConsoleCapture console;
        PDFScreenState screen;
        // The first open is tried without a password, logged as an incorrect password, while the
        // view asks for one with no refusal shown yet.
        screen.setPath(written(QStringLiteral("locked.pdf"), lockedPdf("letmein")));
        QTRY_COMPARE(screen.view(), PDFScreenState::Password);
        QVERIFY(!screen.passwordRefused());
        QVERIFY(console.has(QStringLiteral("PDF needs a password: incorrect password")));

        screen.openWithPassword(QStringLiteral("guess"));
        // A wrong guess keeps the Password view and now marks it refused.
        QTRY_COMPARE(screen.view(), PDFScreenState::Password);
        QVERIFY(screen.passwordRefused());

        screen.openWithPassword(QStringLiteral("letmein"));
        QTRY_COMPARE(screen.view(), PDFScreenState::Ready);
        QCOMPARE(screen.pageCount(), 1);
        // A locked file never counts as a load failure on its way to Ready.
        QVERIFY(!console.has(QStringLiteral("PDF failed to load: ")));
    }
};

QTEST_MAIN(TestPDFScreenViews)
#include "tst_PDFScreenViews.moc"
