#include "TutorMessageModel.h"

#include "Library/WebUrl.h"
#include "MathRenderer.h"
#include "TutorMarkdown.h"

#include <QTimer>
#include <QUrl>
#include <QVariantMap>

namespace {
std::optional<MathRenderer::Formula> renderedFormula(const QString &tex, bool display)
{
    return MathRenderer::instance()->formula(tex, display);
}
} // namespace

TutorMessageModel::TutorMessageModel(QObject *parent) : QAbstractListModel(parent)
{
    MathRenderer *renderer = MathRenderer::instance();
    renderer->start();
    // Formulas come one by one: one refresh for those that arrive close together, at once
    // when none is left to draw.
    connect(renderer, &MathRenderer::rendered, this, [this, renderer] {
        if (!renderer->isBusy()) {
            refreshMath();
            return;
        }
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        QTimer::singleShot(30, this, &TutorMessageModel::refreshMath);
    });
}

void TutorMessageModel::refreshMath()
{
    m_refreshQueued = false;
    for (int row = 0; row < m_messages.size(); ++row) {
        const Message &message = at(row);
        if (!message.waitsForMath)
            continue;
        // A message changes once, when all its formulas are drawn: each change lays the
        // whole message out again.
        bool waiting = false;
        const QString html = TutorMarkdown::toHtml(message.text, renderedFormula, &waiting);
        if (waiting)
            continue;
        message.waitsForMath = false;
        if (message.html == html)
            continue;
        message.html = html;
        emit dataChanged(index(row), index(row), { HtmlRole });
    }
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
            message.html = TutorMarkdown::toHtml(message.text, renderedFormula, &message.waitsForMath);
        return *message.html;
    case HasImageRole:
        return message.imageUrl.has_value();
    case ImageSourceRole:
        return message.imageUrl ? WebUrl::fromRecord(*message.imageUrl).toString(QUrl::FullyEncoded)
                                : QString();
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
    };
}

void TutorMessageModel::append(
    const QString &sender, const QString &text, const std::optional<QString> &imageUrl)
{
    beginInsertRows({}, 0, 0);
    m_messages.append({ sender, text, imageUrl, std::nullopt });
    endInsertRows();
    emit countChanged();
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
