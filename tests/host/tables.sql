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
