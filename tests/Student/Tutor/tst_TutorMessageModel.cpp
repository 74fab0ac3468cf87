#include "Student/Tutor/TutorMessageModel.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// How a message's text becomes its bubble's rich text, line by line.
class TestTutorMessageModel : public QObject {
    Q_OBJECT
private:
    // The lines of the bubble, paragraph after paragraph.
    static QStringList shown(const QString &sender, const QString &text)
    {
        TutorMessageModel model;
        model.append(sender, text, std::nullopt);
        QTextDocument document;
        document.setHtml(model.data(model.index(0), TutorMessageModel::HtmlRole).toString());
        QStringList lines;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            lines << block.text().split(QChar::LineSeparator);
        return lines;
    }

private slots:
    // A question keeps the lines the student typed; an answer follows Markdown, where a
    // single line break only wraps the source.
    void questionsKeepTheirLineBreaks_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("question") << "user" << QStringList { "Solve for x:", "x + 2 = 5", "please" };
        QTest::newRow("answer") << "bot" << QStringList { "Solve for x: x + 2 = 5 please" };
    }

    void questionsKeepTheirLineBreaks()
    {
        QFETCH(QString, sender);
        QFETCH(QStringList, lines);
        QCOMPARE(shown(sender, QStringLiteral("Solve for x:\nx + 2 = 5\nplease")), lines);
    }
};

QTEST_MAIN(TestTutorMessageModel)
#include "tst_TutorMessageModel.moc"
