#pragma once
#include <QImage>
#include <QObject>
#include <QPdfDocument>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The document viewer's state: which of its views shows (no file, loading, failed, the
// password asked for, the pages), from a QPdfDocument opened on the path. A failure is
// told plainly ("This document could not be opened."); its technical reason goes to the
// console. A document locked by a password asks for it and opens with it.
class PDFScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(View view READ view NOTIFY viewChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY viewChanged)
    Q_PROPERTY(QUrl fileUrl READ fileUrl NOTIFY pathChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY viewChanged)
    // The password given did not open the document (the password view says so).
    Q_PROPERTY(bool passwordRefused READ passwordRefused NOTIFY viewChanged)
public:
    enum View { NoFile, Loading, Failed, Ready, Password };
    Q_ENUM(View)

    explicit PDFScreenState(QObject *parent = nullptr);
    ~PDFScreenState() override;

    void classBegin() override { }
    // Gives the engine the page pictures' provider.
    void componentComplete() override;

    QString path() const { return m_path; }
    // Prints the opening lines and starts loading; an empty path opens nothing.
    void setPath(const QString &path);
    View view() const { return m_view; }
    QString failure() const { return m_failure; }
    bool passwordRefused() const { return m_passwordTried && m_view == Password; }
    // Opens the locked document again with `password`.
    Q_INVOKABLE void openWithPassword(const QString &password);
    QUrl fileUrl() const;
    int pageCount() const { return m_view == Ready ? m_document->pageCount() : 0; }
    // A page's size in points (1/72 inch); empty for a page that does not exist.
    Q_INVOKABLE QSizeF pageSize(int page) const;
    // Where an Image finds the picture of `page` (drawn off this thread at the Image's
    // sourceSize); empty when the page does not exist.
    Q_INVOKABLE QUrl pageSource(int page) const;
    // `page` drawn `width` pixels wide on white, within the budget below; a null image for
    // a page that does not exist. Safe on any thread.
    static QImage picture(QPdfDocument &document, int page, int width);

    // The widest picture of a page, its most pixels (an A4 page 4,000 pixels wide fits) and
    // its longest side: a page of absurd size or shape is drawn smaller (the view stretches
    // it) rather than as a giant image.
    static constexpr int maxPictureWidth = 4000;
    static constexpr double maxPicturePixels = 24'000'000;
    static constexpr int maxPictureSide = 16384;
    // The pixel size of a picture `width` pixels wide of a page of `points`, within the
    // budget above; empty for a page without a size.
    static QSize pictureSize(const QSizeF &points, int width);

    // The text of a QPdfDocument error.
    static QString describe(QPdfDocument::Error error);

signals:
    void pathChanged();
    void viewChanged();

private:
    void update();
    void load();

    QString m_path;
    bool m_passwordTried = false;
    View m_view = NoFile;
    QString m_failure;
    // Shared with pictures being drawn, which may outlive the screen.
    std::shared_ptr<QPdfDocument> m_document;
    QString m_published;
};
