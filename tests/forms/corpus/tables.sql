CREATE TABLE stock (Code TEXT PRIMARY KEY, Description TEXT, Qty INTEGER);
INSERT INTO stock VALUES ('A1', 'Apples', 10), ('B2', 'Bananas', 20), ('C3', 'Cherries', 30);
CREATE TABLE customers (Name TEXT, City TEXT, Phone TEXT);
INSERT INTO customers VALUES ('Ada', 'London', '111'), ('Bob', 'Paris', '222'), ('Cy', 'Rome', '333');
