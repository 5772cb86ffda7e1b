#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads back, with openpyxl, the workbooks the program saves for a list of
hostile values, and checks each cell's text and wrapping, the header row and
the sheet's settings.

    check_xlsx_list.py XLSX_LIST_WRITER

openpyxl hands over a cell's text as stored; Excel and LibreOffice also decode
the workbook's escapes of the form _xHHHH_, as openpyxl's unescape() does, so
the comparison reads every cell through it.
"""
import json
import os
import subprocess
import sys
import tempfile

import openpyxl
from openpyxl.utils import get_column_letter
from openpyxl.utils.escape import unescape

EXCEL_CELL_LIMIT = 32767
WIDEST = 60
HEADINGS = ["Наименование", "Тип", "Председатель", "Город", "Адрес", "Народность"]
HOSTILE = [
    "=1+1", "007", "12.5", "+7 999", "@x", "-1",
    "\tтабуляция впереди", 'кавычки " и \'', "<b>&amp;</b>", "Кириллица: Ёлкино", "эмодзи 😀", "звонок\x07",
    "", "_x0041_", "строка\nвторая", "перевод\r\nстроки", " пробелы по краям ", "TRUE",
    "\ufffe", "1E5", "'апостроф", "_x005F_", "\ufeffметка порядка байтов", "DEL\x7f",
]
LONG = "ж" * 40000

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def write_workbook(writer, folder, name, rows):
    source = os.path.join(folder, name + ".json")
    workbook = os.path.join(folder, name + ".xlsx")
    with open(source, "w", encoding="utf-8") as out:
        json.dump({"headings": HEADINGS, "rows": rows}, out)
    subprocess.run([writer, source, workbook], check=True)
    return openpyxl.load_workbook(workbook)


def check_sheet(sheet, rows):
    check(sheet.title == "Организации", f"sheet title {sheet.title!r}")
    check(sheet.freeze_panes == "A2", f"frozen at {sheet.freeze_panes!r}, not below the header")
    check(sheet.auto_filter.ref == f"A1:F{len(rows) + 1}", f"filter over {sheet.auto_filter.ref!r}")
    check(sheet.max_row == len(rows) + 1 and sheet.max_column == 6,
          f"sheet of {sheet.max_row}×{sheet.max_column} cells")
    for column, heading in enumerate(HEADINGS, start=1):
        cell = sheet.cell(row=1, column=column)
        check(cell.value == heading, f"heading {column} reads {cell.value!r}")
        check(cell.font.b, f"heading {column} is not bold")


def expected_text(value):
    return value if len(value) <= EXCEL_CELL_LIMIT else value[:EXCEL_CELL_LIMIT]


def check_cells(sheet, rows):
    for row_number, row in enumerate(rows, start=2):
        for column, value in enumerate(row, start=1):
            cell = sheet.cell(row=row_number, column=column)
            where = f"{get_column_letter(column)}{row_number} ({value[:20]!r})"
            if value == "":
                check(cell.value is None, f"{where}: empty value reads {cell.value!r}")
                continue
            check(cell.data_type == "s", f"{where}: stored as {cell.data_type!r}, not as text")
            check(not cell.font.b, f"{where}: bold")
            # A spreadsheet shows the lines of a cell that does not wrap in one line's height.
            check(bool(cell.alignment.wrap_text) == ("\n" in value),
                  f"{where}: wraps" if cell.alignment.wrap_text else f"{where}: does not wrap")
            read = unescape(cell.value) if isinstance(cell.value, str) else cell.value
            check(read == expected_text(value), f"{where}: reads {str(read)[:40]!r}")


def check_widths(sheet, rows):
    for column, heading in enumerate(HEADINGS, start=1):
        width = sheet.column_dimensions[get_column_letter(column)].width
        longest = max([len(expected_text(row[column - 1])) for row in rows] + [0])
        where = f"column {get_column_letter(column)} of width {width}"
        check(width > len(heading), f"{where}: narrower than its heading")
        check(width >= min(longest, WIDEST), f"{where}: narrower than its text of {longest}")
        # libxlsxwriter adds a fraction of a character as it turns the width into pixels.
        check(width <= WIDEST + 1, f"{where}: wider than the limit")


def main():
    writer = sys.argv[1]
    hostile_rows = [HOSTILE[i:i + 6] for i in range(0, len(HOSTILE), 6)]
    hostile_rows.append([LONG, "", "", "", "", "длинное значение"])
    with tempfile.TemporaryDirectory() as folder:
        hostile = write_workbook(writer, folder, "hostile", hostile_rows)
        check(len(hostile.sheetnames) == 1, f"sheets {hostile.sheetnames}")
        check_sheet(hostile.active, hostile_rows)
        check_cells(hostile.active, hostile_rows)
        check_widths(hostile.active, hostile_rows)
        check(hostile.active.column_dimensions["A"].width >= WIDEST, "the long value's column is not at the limit")

        empty = write_workbook(writer, folder, "empty", [])
        check_sheet(empty.active, [])
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
