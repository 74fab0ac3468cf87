#pragma once
#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include <optional>

// The tutor conversation for the chat list. Kept oldest first; the rows are newest first,
// because the list is laid out from the bottom up with the newest message at its start.
class TutorMessageModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by LiveTeacherAudioState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        SenderRole = Qt::UserRole + 1,
        IsUserRole,
        TextRole, // the text as sent or received
        HasTextRole,
        HtmlRole, // the text as rich text (Markdown and math rendered)
        HasImageRole,
        ImageSourceRole, // the photo's URL when it is an http or https address, else empty
        WaitingRole, // the question waits in the outbox for a connection
        OutboxIdRole, // its id there; 0 when it does not wait
        // It went out once and no answer came: it goes again only when the student says so.
        UnconfirmedRole,
    };

    // Starts the math engine in the background, so that formulas are drawn by the time the
    // first answer comes. Each message's formulas are drawn within its own budget.
    explicit TutorMessageModel(QObject *parent = nullptr);
    ~TutorMessageModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_messages.size()); }
    // Gives the message's serial, which names it for as long as it lives.
    int append(const QString &sender, const QString &text, const std::optional<QString> &imageUrl);
    // The message `serial` waits in the outbox under `outboxId`.
    void setWaiting(int serial, int outboxId);
    // The message waiting under `outboxId` has gone out.
    void setSent(int outboxId);
    // The message waiting under `outboxId` went out with no answer (or waits to be sent).
    void setUnconfirmed(int outboxId, bool unconfirmed);
    // The message waiting under `outboxId` is taken out of the conversation.
    void removeWaiting(int outboxId);
    // The outbox ids of the waiting messages, oldest first.
    QList<int> waitingIds() const;
    // The formulas of every message still waiting to be drawn are not drawn: they stay TeX.
    // Called when the chat is left, and by itself on each new question.
    void cancelFormulas();
    // The message records, oldest first: {"sender", "text"} and "imageUrl" where given.
    Q_INVOKABLE QVariantList records() const;

signals:
    void countChanged();

private:
    struct Message {
        int serial = 0;
        int outboxId = 0;
        bool unconfirmed = false;
        QString sender;
        QString text;
        std::optional<QString> imageUrl;
        QString html; // empty until made
        // The formulas (renderer keys) that html shows as TeX until they are drawn.
        mutable QSet<QString> pendingFormulas;
        bool making = false; // on a worker thread
        bool makeAgain = false; // once that is done
    };
    struct Made {
        QString html;
        QSet<QString> pendingFormulas;
    };
    // Answers up to this length are made at once on the GUI thread (a few milliseconds);
    // longer ones on a worker thread, their bubble empty until then.
    static constexpr qsizetype madeAtOnce = 4000;
    static Made made(const QString &text, quint64 answer, double pixelRatio);
    // Makes the message's rich text, at once or in the background.
    void makeHtml(int serial);
    void setMade(int serial, const Made &result);
    qsizetype positionOf(int serial) const;
    // A message whose last pending formula this is gets its html anew.
    void formulaRendered(const QString &key);

    const Message &at(int row) const { return m_messages.at(m_messages.size() - 1 - row); }
    int rowOf(qsizetype position) const { return int(m_messages.size() - 1 - position); }
    // Gives the message's new outbox id to the one that has `matches`.
    void changeOutboxId(const std::function<bool(const Message &)> &matches, int outboxId);

    QList<Message> m_messages;
    int m_lastSerial = 0;
};
