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

# What a test parses besides: the test framework and the QML engine it drives screens with.
set(KESTRUNE_TEST_PCH_HEADERS ${KESTRUNE_PCH_HEADERS}
  <QtTest/QtTest> <QtTest/QSignalSpy> <QtQml/QQmlApplicationEngine> <QtQuick/QQuickWindow>)

# Clang writes the headers' time stamps into its precompiled form and refuses one that
# ccache brought back from an earlier build; without the stamps it takes it.
set(_pch_clang_options "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")

# The target precompiles these headers and parses them from there.
function(kestrune_precompile target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  target_compile_options(${target} PRIVATE ${_pch_clang_options})
endfunction()

# A test target precompiles the test headers, or reuses those of an earlier test in its
# folder. Not across folders: QtTest defines QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR
# per folder, and compilers refuse a precompiled header made under other macro values.
function(kestrune_precompile_test target)
  get_directory_property(_owner KESTRUNE_TEST_PCH_OWNER)
  if(_owner)
    target_precompile_headers(${target} REUSE_FROM ${_owner})
    target_compile_options(${target} PRIVATE ${_pch_clang_options})
  else()
    kestrune_precompile(${target} ${KESTRUNE_TEST_PCH_HEADERS})
    set_directory_properties(PROPERTIES KESTRUNE_TEST_PCH_OWNER ${target})
  endif()
endfunction()
