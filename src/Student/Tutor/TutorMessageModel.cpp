/*
 * Holds the tutor chat for QML: messages are stored oldest first and shown newest first, with
 * rowOf() and at() mapping between the two orders. Each message's rich text comes from made(),
 * which runs TutorMarkdown::toHtml and looks each formula up in MathRenderer under the message's
 * serial. Formulas not drawn yet are kept as renderer keys in pendingFormulas. The renderer's
 * rendered signal reaches formulaRendered(), which makes a message again once its last pending key
 * is gone. Outbox state is kept per message as outboxId and unconfirmed, and changes to it reach
 * the view through dataChanged on those roles.
 */
#include "TutorMessageModel.h"

#include "Library/WebUrl.h"
#include "MathRenderer.h"
#include "TutorMarkdown.h"

#include <QGuiApplication>
#include <QUrl>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The student types lines, not Markdown paragraphs: each line break of a question stays
// one in the bubble (a Markdown hard break: two spaces before it). Blank lines still part
// paragraphs; the tutor's answers keep Markdown's own rule.
QString keptLineBreaks(const QString &text)
{
    QString kept = text;
    // Each newline gains two spaces before it, so "a\nb" becomes "a  \nb", and "a\n\nb" still has
    // its blank line between paragraphs.
    return kept.replace(QLatin1Char('\n'), QLatin1String("  \n"));
}

} // namespace

TutorMessageModel::TutorMessageModel(QObject *parent) : QAbstractListModel(parent)
{
    MathRenderer *renderer = MathRenderer::instance();
    renderer->start();
    // Every formula the renderer finishes reaches formulaRendered() with its key, whichever
    // message asked for it.
    connect(renderer, &MathRenderer::rendered, this, &TutorMessageModel::formulaRendered);
}

TutorMessageModel::~TutorMessageModel()
{
    cancelFormulas();
}

void TutorMessageModel::cancelFormulas()
{
    // pendingFormulas is mutable, so it can be cleared through the const loop. Once a set is
    // cleared, formulaRendered() never makes that message again, and its formulas stay TeX. The
    // serial is the same answer number that made() gave the renderer.
    for (const Message &message : std::as_const(m_messages))
        if (!message.pendingFormulas.isEmpty()) {
            MathRenderer::instance()->cancel(quint64(message.serial));
            message.pendingFormulas.clear();
        }
}

void TutorMessageModel::formulaRendered(const QString &key)
{
    // Serials are gathered first and made after the scan, because makeHtml() writes into
    // m_messages. For example, with pending {a, b}, key a removes one entry but leaves b, so only
    // key b marks the message ready.
    QList<int> ready;
    for (const Message &message : std::as_const(m_messages))
        // A message changes once, when all its formulas are drawn: each change lays the
        // whole message out again.
        if (message.pendingFormulas.remove(key) && message.pendingFormulas.isEmpty())
            ready << message.serial;
    for (const int serial : ready)
        makeHtml(serial);
}

TutorMessageModel::Made TutorMessageModel::made(const QString &text, quint64 answer, double pixelRatio)
{
    // Formulas not drawn yet are asked for, and noted: the message is made again once the
    // last of them is drawn.
    Made result;
    // toHtml calls this once per formula. A miss is noted under the renderer's key, so that
    // formulaRendered() can match it later. It captures only locals, because made() may run on a
    // worker thread.
    const auto lookup = [&result, answer](const QString &tex, bool display) {
        std::optional<MathRenderer::Formula> formula
            = MathRenderer::instance()->formula(tex, display, answer);
        if (!formula)
            result.pendingFormulas.insert(MathRenderer::key(tex, display));
        return formula;
    };
    result.html = TutorMarkdown::toHtml(text, lookup, nullptr, pixelRatio);
    return result;
}

qsizetype TutorMessageModel::positionOf(int serial) const
{
    for (qsizetype position = 0; position < m_messages.size(); ++position)
        if (m_messages.at(position).serial == serial)
            return position;
    return -1;
}

void TutorMessageModel::makeHtml(int serial)
{
    const qsizetype position = positionOf(serial);
    if (position < 0)
        return;
    Message &message = m_messages[position];
    const double pixelRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    const bool isUser = message.sender == QLatin1String("user");
    const QString text = isUser ? keptLineBreaks(message.text) : message.text;
    // A text of up to 4000 characters, such as a 3000-character answer, is made here on the
    // calling thread, and its bubble changes at once.
    if (text.size() <= madeAtOnce) {
        setMade(serial, made(text, quint64(serial), pixelRatio));
        return;
    }
    // While a worker makes this message, further requests only set makeAgain, so they come to one
    // more run after it instead of several workers.
    if (message.making) {
        message.makeAgain = true;
        return;
    }
    message.making = true;
    // The continuation runs on the model's thread, with this as its context, so m_messages is
    // touched only there.
    QtConcurrent::run(&TutorMessageModel::made, text, quint64(serial), pixelRatio)
        .then(this, [this, serial](const Made &result) {
            // The message may have been removed while the worker ran, so it is found again by
            // serial, never by a stored position.
            const qsizetype at = positionOf(serial);
            if (at < 0)
                return;
            Message &message = m_messages[at];
            message.making = false;
            setMade(serial, result);
            // Formulas drawn while it was made were told of before it waited for them.
            const qsizetype waited = message.pendingFormulas.size();
            // Keys drawn while the worker ran were signalled before this message noted them. Each
            // key is read back here as it is written: its first character tells display math, and
            // its TeX starts at index 2.
            message.pendingFormulas.removeIf([serial](const QString &key) {
                return MathRenderer::instance()
                    ->formula(key.mid(2), key.startsWith(u'd'), quint64(serial))
                    .has_value();
            });
            // For example, if two formulas were waited for and both are now drawn, the message is
            // made again. If none was waited for, it is not made again.
            const bool drawnMeanwhile = waited > 0 && message.pendingFormulas.isEmpty();
            // std::exchange also clears makeAgain, so one request gives one run.
            if (std::exchange(message.makeAgain, false) || drawnMeanwhile)
                makeHtml(serial);
        });
}

void TutorMessageModel::setMade(int serial, const Made &result)
{
    const qsizetype position = positionOf(serial);
    // Callers pass only serials found just before, so position is never -1 here.
    Message &message = m_messages[position];
    message.pendingFormulas = result.pendingFormulas;
    // The pending set is updated even when the html is unchanged, but then no dataChanged is sent,
    // so the bubble is not laid out again.
    if (message.html == result.html)
        return;
    message.html = result.html;
    // For example, with five messages, storage position 4, the newest, is row 0.
    const QModelIndex changed = index(rowOf(position));
    emit dataChanged(changed, changed, { HtmlRole });
}

int TutorMessageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant TutorMessageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_messages.size())
        return {};
    const Message &message = at(index.row());
    switch (role) {
    case SenderRole:
        return message.sender;
    case IsUserRole:
        return message.sender == QLatin1String("user");
    case TextRole:
        return message.text;
    case HasTextRole:
        return !message.text.isEmpty();
    case HtmlRole:
        return message.html;
    case HasImageRole:
        return message.imageUrl.has_value();
    case ImageSourceRole:
        return message.imageUrl ? WebUrl::fromRecord(*message.imageUrl).toString(QUrl::FullyEncoded)
                                : QString();
    case WaitingRole:
        // A message waits exactly while it holds a nonzero outbox id.
        return message.outboxId != 0;
    case OutboxIdRole:
        return message.outboxId;
    case UnconfirmedRole:
        return message.unconfirmed;
    default:
        return {};
    }
}

QHash<int, QByteArray> TutorMessageModel::roleNames() const
{
    return {
        { SenderRole, "sender" },
        { IsUserRole, "isUser" },
        { TextRole, "text" },
        { HasTextRole, "hasText" },
        { HtmlRole, "html" },
        { HasImageRole, "hasImage" },
        { ImageSourceRole, "imageSource" },
        { WaitingRole, "waiting" },
        { OutboxIdRole, "outboxId" },
        { UnconfirmedRole, "unconfirmed" },
    };
}

int TutorMessageModel::append(
    const QString &sender, const QString &text, const std::optional<QString> &imageUrl)
{
    // A new question: the formulas of earlier answers not drawn yet stay TeX, and the
    // engine turns to what comes next.
    if (sender == QLatin1String("user"))
        cancelFormulas();
    // The new message is the newest, so it becomes row 0, even though it is stored at the end.
    beginInsertRows({}, 0, 0);
    // The serial is pre-incremented, so the first is 1 and none is 0. The html and the pending set
    // start empty.
    m_messages.append({ ++m_lastSerial, 0, false, sender, text, imageUrl, {}, {}, false, false });
    endInsertRows();
    emit countChanged();
    // The row exists before its html is made, so setMade() can name its index in dataChanged.
    makeHtml(m_lastSerial);
    return m_lastSerial;
}

void TutorMessageModel::changeOutboxId(const std::function<bool(const Message &)> &matches, int outboxId)
{
    // Only the first matching message changes. The loop returns after it.
    for (qsizetype position = 0; position < m_messages.size(); ++position) {
        if (!matches(m_messages.at(position)))
            continue;
        m_messages[position].outboxId = outboxId;
        // Id 0 means the message went out, so any unconfirmed mark is dropped with it.
        if (outboxId == 0)
            m_messages[position].unconfirmed = false;
        const QModelIndex changed = index(rowOf(position));
        emit dataChanged(changed, changed, { WaitingRole, OutboxIdRole, UnconfirmedRole });
        return;
    }
}

void TutorMessageModel::setUnconfirmed(int outboxId, bool unconfirmed)
{
    for (qsizetype position = 0; position < m_messages.size(); ++position) {
        // Id 0 is skipped, since every message that does not wait holds 0.
        if (outboxId <= 0 || m_messages.at(position).outboxId != outboxId)
            continue;
        m_messages[position].unconfirmed = unconfirmed;
        const QModelIndex changed = index(rowOf(position));
        emit dataChanged(changed, changed, { UnconfirmedRole });
        return;
    }
}

void TutorMessageModel::setWaiting(int serial, int outboxId)
{
    changeOutboxId([serial](const Message &message) { return message.serial == serial; }, outboxId);
}

void TutorMessageModel::setSent(int outboxId)
{
    // Without this check, id 0 would match the first message that does not wait.
    if (outboxId <= 0)
        return;
    changeOutboxId([outboxId](const Message &message) { return message.outboxId == outboxId; }, 0);
}

void TutorMessageModel::removeWaiting(int outboxId)
{
    if (outboxId <= 0)
        return;
    for (qsizetype position = 0; position < m_messages.size(); ++position) {
        if (m_messages.at(position).outboxId != outboxId)
            continue;
        // The row is taken before removal, while rowOf() still counts the message.
        const int row = rowOf(position);
        beginRemoveRows({}, row, row);
        m_messages.removeAt(position);
        endRemoveRows();
        emit countChanged();
        return;
    }
}

QList<int> TutorMessageModel::waitingIds() const
{
    QList<int> ids;
    // Storage order gives the ids oldest first.
    for (const Message &message : m_messages)
        if (message.outboxId != 0)
            ids << message.outboxId;
    return ids;
}

QVariantList TutorMessageModel::records() const
{
    QVariantList list;
    // Only the sender, the text and any image go into a record. The html and the outbox state are
    // left out.
    for (const Message &message : m_messages) {
        QVariantMap record { { QStringLiteral("sender"), message.sender },
            { QStringLiteral("text"), message.text } };
        if (message.imageUrl)
            record.insert(QStringLiteral("imageUrl"), *message.imageUrl);
        list.append(record);
    }
    return list;
}
