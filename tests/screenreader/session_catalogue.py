"""The catalogue a screen-reader session runs the program on: a copy of the
program in a folder of its own, the nationality list beside it and in the
working folder (the record editor reads it from the program's folder), and a
catalogue of the given records."""

import os
import shutil
import sqlite3

# The program's own table statement (src/core/OrgTable.h), so that the tree is
# built the way it is for the program's own catalogue.
ORG_TABLE = ("create table org(`id` integer primary key autoincrement, `name` varchar(128),"
             " `type` varchar(128), `director` varchar(128), `city` varchar(128),"
             " `address` varchar(128), `etn` varchar(128));")

REFERENCE_TABLES = {"city": 3, "cat": 1, "dias": 5}  # table: the org column it lists


def make_catalogue(work, program, records, nationalities, reference_lists=False):
    """Returns the program's copy and the working folder. Records are tuples of
    (name, type, director, city, address, etn); with reference_lists the three
    lists are filled from the records' own values."""
    program_folder = os.path.join(work, "program")
    data_folder = os.path.join(work, "data")
    for folder in (program_folder, data_folder):
        os.makedirs(folder)
    copy = os.path.join(program_folder, os.path.basename(program))
    shutil.copy2(program, copy)
    for folder in (program_folder, data_folder):
        with open(os.path.join(folder, "diaspor.txt"), "wb") as list_file:
            list_file.write("\r\n".join(nationalities).encode("cp1251"))
    db = sqlite3.connect(os.path.join(data_folder, "database.db"))
    db.executescript(ORG_TABLE)
    db.executemany("insert into org(name, type, director, city, address, etn) values (?,?,?,?,?,?)", records)
    if reference_lists:
        for table, column in REFERENCE_TABLES.items():
            db.execute(f"create table {table}(`id` integer primary key autoincrement, `name` varchar(128));")
            db.executemany(f"insert into {table}(name) values (?)",
                           [(value,) for value in sorted({record[column] for record in records})])
    db.commit()
    db.close()
    return copy, data_folder
