# Precompiled headers. Most of a file's compile time goes to parsing Qt's and QCoro's headers;
# with these the library parses them once per build, and the tests once for all of them
# (every test reuses the precompiled header of the test-support library, which is built
# with the same flags). ccache keeps caching with them once its sloppiness allows it, which
# the build scripts set.
set(KESTRUNE_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QList>
  <QtCore/QUrl> <QtCore/QPointer> <QtCore/QTimer> <QtCore/QFile> <QtCore/QDir>
  <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QJsonArray>
  <QtNetwork/QNetworkAccessManager> <QtNetwork/QNetworkReply>
  <QtQml/QQmlEngine> <QtQuick/QQuickItem> <QCoroTask>)

# What the tests parse besides: the test framework and the QML engine they drive screens with.
set(KESTRUNE_TEST_PCH_HEADERS ${KESTRUNE_PCH_HEADERS}
  <QtTest/QtTest> <QtTest/QSignalSpy> <QtQml/QQmlApplicationEngine> <QtQuick/QQuickWindow>)
