-- The five tables of an ORVAKS database. The program itself never creates
-- tables; this script makes empty databases for new installations and tests.
CREATE TABLE firme (
    id INTEGER PRIMARY KEY,
    naziv TEXT,
    adresa TEXT,
    mesto TEXT,
    br_rn TEXT,
    lista_rn TEXT,
    id_rn INTEGER
);

CREATE TABLE radnje (
    id INTEGER PRIMARY KEY,
    naziv TEXT,
    adresa TEXT,
    mesto TEXT,
    oznaka TEXT,
    id_firme INTEGER,
    ozn_wings TEXT
);

CREATE TABLE banke (
    id INTEGER PRIMARY KEY,
    naziv TEXT,
    mesto TEXT,
    br_rn TEXT
);

CREATE TABLE cekovi (
    id INTEGER PRIMARY KEY,
    id_firme INTEGER,
    id_radnje INTEGER,
    id_banke INTEGER,
    iznos REAL,
    d_prijema REAL,
    d_dospeca REAL,
    ser_br TEXT,
    br_rn TEXT,
    realizovano INTEGER DEFAULT 0,
    d_realizacije REAL,
    id_spec INTEGER
);

CREATE TABLE specifikacije (
    id INTEGER PRIMARY KEY,
    br INTEGER,
    id_trasata INTEGER,
    id_firme INTEGER,
    id_prijemno INTEGER,
    datum REAL,
    vrednost REAL,
    dospece REAL
);
