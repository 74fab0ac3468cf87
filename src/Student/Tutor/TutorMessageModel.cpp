#include "TutorMessageModel.h"

#include "Library/WebUrl.h"
#include "MathRenderer.h"
#include "TutorMarkdown.h"

#include <QUrl>
#include <QVariantMap>

TutorMessageModel::TutorMessageModel(QObject *parent) : QAbstractListModel(parent)
{
    MathRenderer *renderer = MathRenderer::instance();
    renderer->hold();
    connect(renderer, &MathRenderer::rendered, this, &TutorMessageModel::formulaRendered);
}

TutorMessageModel::~TutorMessageModel()
{
    MathRenderer::instance()->letGo();
}

void TutorMessageModel::formulaRendered(const QString &key)
{
    for (int row = 0; row < m_messages.size(); ++row) {
        const Message &message = at(row);
        // A message changes once, when all its formulas are drawn: each change lays the
        // whole message out again.
        if (!message.pendingFormulas.remove(key) || !message.pendingFormulas.isEmpty())
            continue;
        const QString before = *message.html;
        makeHtml(message);
        if (message.pendingFormulas.isEmpty() && message.html != before)
            emit dataChanged(index(row), index(row), { HtmlRole });
    }
}

void TutorMessageModel::makeHtml(const Message &message)
{
    // Formulas not drawn yet are asked for, and noted: the message is made again once the
    // last of them is drawn.
    const auto lookup = [&message](const QString &tex, bool display) {
        std::optional<MathRenderer::Formula> formula = MathRenderer::instance()->formula(tex, display);
        if (!formula)
            message.pendingFormulas.insert(MathRenderer::key(tex, display));
        return formula;
    };
    message.pendingFormulas.clear();
    message.html = TutorMarkdown::toHtml(message.text, lookup);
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
        if (!message.html)
            makeHtml(message);
        return *message.html;
    case HasImageRole:
        return message.imageUrl.has_value();
    case ImageSourceRole:
        return message.imageUrl ? WebUrl::fromRecord(*message.imageUrl).toString(QUrl::FullyEncoded)
                                : QString();
    case WaitingRole:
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
    beginInsertRows({}, 0, 0);
    m_messages.append({ ++m_lastSerial, 0, false, sender, text, imageUrl, std::nullopt, {} });
    endInsertRows();
    emit countChanged();
    return m_lastSerial;
}

void TutorMessageModel::changeOutboxId(const std::function<bool(const Message &)> &matches, int outboxId)
{
    for (qsizetype position = 0; position < m_messages.size(); ++position) {
        if (!matches(m_messages.at(position)))
            continue;
        m_messages[position].outboxId = outboxId;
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
    for (const Message &message : m_messages)
        if (message.outboxId != 0)
            ids << message.outboxId;
    return ids;
}

QVariantList TutorMessageModel::records() const
{
    QVariantList list;
    for (const Message &message : m_messages) {
        QVariantMap record { { QStringLiteral("sender"), message.sender },
            { QStringLiteral("text"), message.text } };
        if (message.imageUrl)
            record.insert(QStringLiteral("imageUrl"), *message.imageUrl);
        list.append(record);
    }
    return list;
}
