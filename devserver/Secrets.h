#pragma once

#include <QString>

// Passwords are kept as salted SHA-256 and bearer tokens only as their SHA-256,
// so a copy of the database reveals neither.
QString hashPassword(const QString &password);
bool passwordMatches(const QString &password, const QString &stored);

// A fresh random bearer token (256 bits, hex).
QString newToken();
QString tokenHash(const QString &token);

// A random hex name for uploaded files.
QString randomName(int bytes = 12);
