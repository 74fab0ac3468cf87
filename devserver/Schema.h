#pragma once

class Database;

// Creates the tables when they are missing; existing data is kept.
bool createSchema(Database &db);
