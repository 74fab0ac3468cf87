/*
 * Defines the whole database as one SQL script of CREATE TABLE IF NOT EXISTS statements, which
 * createSchema runs through execScript. Users hold both students and parents: a student points at
 * its parent through parent_id, and subscriptions link a parent to a student. Lessons are ordered
 * by position within a subject. Questions belong to a subject and optionally to a lesson.
 * exam_questions records which questions an exam drew, with its composite key allowing a question
 * only once per exam. Coupons are limited to 0–100 percent off.
 */
#include "Schema.h"

#include "Database.h"

namespace {

// Lessons hold both tutorials and podcast episodes: they share one id space because
// the client sends an episode's id as the "tutorial_id" of its exam and feedback.
// Media columns hold paths relative to the media folder; NULL means "not provided".
const char *const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS settings (
  name  TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS grades (
  id   INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
  id            INTEGER PRIMARY KEY,
  role          TEXT NOT NULL CHECK (role IN ('student', 'parent')),
  login_id      TEXT NOT NULL UNIQUE,
  email         TEXT UNIQUE,
  password_hash TEXT NOT NULL,
  first_name    TEXT NOT NULL,
  last_name     TEXT NOT NULL,
  gender        TEXT,
  address       TEXT,
  city          TEXT,
  parent_id     INTEGER REFERENCES users(id),
  grade_id      INTEGER REFERENCES grades(id)
);
CREATE TABLE IF NOT EXISTS tokens (
  token_hash TEXT PRIMARY KEY,
  user_id    INTEGER NOT NULL REFERENCES users(id),
  issued_at  TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS subjects (
  id       INTEGER PRIMARY KEY,
  kind     TEXT NOT NULL CHECK (kind IN ('tutorial', 'podcast')),
  name     TEXT NOT NULL,
  grade_id INTEGER REFERENCES grades(id)
);
CREATE TABLE IF NOT EXISTS lessons (
  id              INTEGER PRIMARY KEY,
  subject_id      INTEGER NOT NULL REFERENCES subjects(id),
  position        INTEGER NOT NULL,
  title           TEXT NOT NULL,
  sub_title       TEXT,
  video           TEXT,
  audio           TEXT,
  script          TEXT,
  cover           TEXT,
  document        TEXT,
  resource_guide  TEXT,
  is_exam         INTEGER NOT NULL DEFAULT 0,
  allowed_time    INTEGER,
  load_q_per_exam INTEGER,
  passing_marks   INTEGER
);
CREATE TABLE IF NOT EXISTS questions (
  id         INTEGER PRIMARY KEY,
  subject_id INTEGER NOT NULL REFERENCES subjects(id),
  lesson_id  INTEGER REFERENCES lessons(id),
  exam_type  TEXT NOT NULL,
  question   TEXT NOT NULL,
  option1    TEXT, option2 TEXT, option3 TEXT, option4 TEXT, option5 TEXT,
  answer     TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS exams (
  id                  INTEGER PRIMARY KEY,
  student_id          INTEGER NOT NULL REFERENCES users(id),
  lesson_id           INTEGER NOT NULL REFERENCES lessons(id),
  exam_type           TEXT NOT NULL,
  created_at          TEXT NOT NULL,
  finished_at         TEXT,
  passing_marks       INTEGER NOT NULL,
  number_of_questions INTEGER NOT NULL,
  right_answers       INTEGER,
  wrong_answers       INTEGER,
  exam_number         INTEGER,
  status              TEXT
);
CREATE TABLE IF NOT EXISTS exam_questions (
  exam_id     INTEGER NOT NULL REFERENCES exams(id),
  question_id INTEGER NOT NULL REFERENCES questions(id),
  position    INTEGER NOT NULL,
  PRIMARY KEY (exam_id, question_id)
);
CREATE TABLE IF NOT EXISTS subscriptions (
  id                INTEGER PRIMARY KEY,
  parent_id         INTEGER NOT NULL REFERENCES users(id),
  student_id        INTEGER NOT NULL REFERENCES users(id),
  start_date        TEXT NOT NULL,
  end_date          TEXT NOT NULL,
  membership_status TEXT NOT NULL,
  pay_by            TEXT NOT NULL,
  total_amount      REAL NOT NULL,
  payment_status    TEXT NOT NULL,
  coupon            TEXT
);
CREATE TABLE IF NOT EXISTS coupons (
  code        TEXT PRIMARY KEY,
  percent_off INTEGER NOT NULL CHECK (percent_off BETWEEN 0 AND 100)
);
CREATE TABLE IF NOT EXISTS activity (
  id         INTEGER PRIMARY KEY,
  user_id    INTEGER NOT NULL REFERENCES users(id),
  event_key  TEXT NOT NULL,
  fields     TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS feedback (
  id          INTEGER PRIMARY KEY,
  user_id     INTEGER NOT NULL REFERENCES users(id),
  tutorial_id TEXT NOT NULL,
  feedback    TEXT NOT NULL,
  created_at  TEXT NOT NULL
);
)sql";

} // namespace

// A table that already exists is skipped whole, so rerunning this on an existing database adds no
// new columns to it. A change to a column must therefore start from a fresh data folder.
bool createSchema(Database &db)
{
    return db.execScript(kSchema);
}
