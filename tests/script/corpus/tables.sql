-- The tables of the corpus's TCursor programs: a fresh copy, stock.sqlite, for each program
-- (":work:" is its folder). Read by corpus_test.cpp.
CREATE TABLE stock (id INTEGER PRIMARY KEY, name TEXT NOT NULL, qty INTEGER, price REAL);
CREATE INDEX byName ON stock (name COLLATE NOCASE);
INSERT INTO stock VALUES (1, 'bolt', 5, 0.25), (2, 'nut', 1, 0.1), (3, 'Gear', 3, 12.5),
  (4, 'washer', 0, 0.05), (5, 'axle', 2, 40), (6, 'pin', 1, 0.02);
CREATE TABLE parts (code TEXT PRIMARY KEY, "Part Name" TEXT);
INSERT INTO parts VALUES ('B1', 'Bolt'), ('A2', 'Axle');
CREATE TABLE empty (a TEXT);
CREATE TABLE "we""ird; DROP TABLE stock;--" ("it's ""x""" TEXT, n INTEGER);
INSERT INTO "we""ird; DROP TABLE stock;--" VALUES ('x''); DROP TABLE stock;--', 1);
CREATE TABLE words (w TEXT, n INTEGER);
CREATE INDEX byWord ON words (w);
CREATE INDEX byWordNoCase ON words (w COLLATE NOCASE);
INSERT INTO words VALUES ('apple', 1), ('Apricot', 2), ('apex', 3), ('banana', 4), ('Apple pie', 5),
  ('aPPle', 6), ('cherry', 7), ('ap@x', 12);
