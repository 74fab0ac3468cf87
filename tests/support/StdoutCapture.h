#pragma once
#include <QByteArray>
#include <QTemporaryFile>

// Captures everything written to standard output (file descriptor 1) while it lives,
// so that a test can check the console lines, or that a secret never appears in them.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // What has been written so far.
    QByteArray text();

private:
    QTemporaryFile m_file;
    int m_savedStdout = -1;
};
