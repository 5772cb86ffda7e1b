# SPDX-License-Identifier: GPL-3.0-or-later
"""The catalogue a screen-reader session runs the program on: a copy of the
program in a folder of its own, the nationality list beside it and in the
working folder (the record editor reads it from the program's folder), and a
catalogue of the given records."""

import os
import re
import shutil
import sqlite3



def program_table_statement():
    """The program's own table statement, read from where the program keeps it
    (src/core/OrgTable.h: the opening and the columns, each a C++ string
    literal, the columns in pieces), so that the tree is built the way it is
    for the program's own catalogue."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "core", "OrgTable.h")
    with open(header, encoding="utf-8") as file:
        text = file.read()

    def literal(name):
        found = re.search(r"\b" + name + r"\s*=\s*((?:\s*\"[^\"]*\")+)\s*;", text)
        if found is None:
            raise RuntimeError("no {} in {}".format(name, header))
        return "".join(re.findall(r'"([^"]*)"', found.group(1)))

    return literal("orgTableOpening") + literal("orgTableColumns")


ORG_TABLE = program_table_statement()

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
