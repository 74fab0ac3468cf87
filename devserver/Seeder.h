#pragma once

#include "Context.h"

// Fills a new database from the seed file (devserver/seed.json). A database that was
// seeded before is left alone, so the demo keeps what was done in it.
bool seedIfEmpty(Context &ctx, const QString &seedFile, QString *error);
