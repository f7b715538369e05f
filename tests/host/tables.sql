-- The tables of the host library's programs: a fresh demo.sqlite for each program (":work:" is its
-- folder). Read by host_library_test.cpp.
CREATE TABLE cars ("Car Name" TEXT PRIMARY KEY, "Car Price" REAL, Selected INTEGER);
INSERT INTO cars VALUES ('Alfa', 21500.5, 1), ('Bentley', 199000, 0), ('Citroen', 12999.95, NULL),
  ('Dacia', 8400, 1);
CREATE TABLE users (Username TEXT PRIMARY KEY, Password TEXT);
INSERT INTO users VALUES ('ada', 'lovelace'), ('alan', 'turing');
CREATE TABLE flags (Name TEXT PRIMARY KEY, Wanted TEXT);
INSERT INTO flags VALUES ('red', 'Yes'), ('green', 'no'), ('blue', 'TRUE');
CREATE TABLE empty (Name TEXT);
-- The table lookup's stock: 40 items, by description (ignoring case) and by supplier.
CREATE TABLE stock (Item INTEGER PRIMARY KEY, Description TEXT, Price REAL, Supplier TEXT);
CREATE INDEX ByDescription ON stock (Description COLLATE NOCASE);
CREATE INDEX BySupplier ON stock (Supplier);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)
INSERT INTO stock SELECT i, 'Item ' || printf('%02d', i), i * 1.5,
  CASE i % 3 WHEN 0 THEN 'Acme' WHEN 1 THEN 'Baker' ELSE 'Zenith' END FROM n;
UPDATE stock SET Description = 'bolt' WHERE Item = 7;
UPDATE stock SET Description = 'Bolt cutter' WHERE Item = 8;
