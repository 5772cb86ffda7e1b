#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the workbooks tst_workbook reads into the folder given:
   make_workbooks.py FOLDER

openpyxl.xlsx  as openpyxl writes: inline strings, part names from the root
excel.xlsx     as Excel writes: shared strings, styles, cached formula results,
               a merged range over cells that still hold values, prefixed XML
dates1904.xlsx a workbook that counts its days from 1904
calc.ods       as LibreOffice writes: paragraphs, repeated rows and cells,
               covered cells, data styles, a hidden sheet
and files that are no readable workbook: cut short, corrupted, encrypted, a
text file, an Excel 97 workbook, a text document."""
import datetime
import io
import os
import sys
import zipfile

import openpyxl

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def path(name):
    return os.path.join(folder, name)


def write_zip(name, parts, stored=()):
    """parts: (part name, text or bytes) in order; names in stored are not compressed."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w') as archive:
        for part, content in parts:
            data = content.encode('utf-8') if isinstance(content, str) else content
            info = zipfile.ZipInfo(part, date_time=(2024, 3, 15, 0, 0, 0))
            info.compress_type = zipfile.ZIP_STORED if part in stored else zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    return buffer.getvalue()


def save(name, data):
    with open(path(name), 'wb') as file:
        file.write(data)


# ---- openpyxl ---------------------------------------------------------------
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'Организации'
sheet['A1'] = 'Список организаций'
sheet.append(['Наименование', 'Тип', 'Телефон', 'Дата', 'Доля', 'Индекс'])
sheet.append(['Общество «Дружба»', '007', 89171234567, datetime.date(2024, 3, 15), 0.25, 12345])
sheet['E3'].number_format = '0%'
sheet['F3'].number_format = '000000'
# Row 4 stays empty; row 5 has a line break, a fraction, a time of day.
sheet['A5'] = 'строка\nс переносом'
sheet['C5'] = 2.5
sheet['D5'] = datetime.datetime(2024, 3, 15, 10, 30)
sheet['D5'].number_format = 'dd/mm/yyyy hh:mm'
sheet['E5'] = 1 / 3
sheet['F5'] = True
sheet['B6'] = -1234.5
sheet['B6'].number_format = '#,##0.00'
second = book.create_sheet('Второй')
second['A1'] = 'второй лист'
hidden = book.create_sheet('Скрытый')
hidden['A1'] = 'не виден'
hidden.sheet_state = 'hidden'
book.save(path('openpyxl.xlsx'))

# ---- as Excel writes ------------------------------------------------------------
CONTENT_TYPES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>'''
PACKAGE_RELS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>'''
WORKBOOK_RELS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>'''


def excel_workbook(date1904):
    return '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr%s/><sheets><sheet name="Лист1" sheetId="1" r:id="rId1"/></sheets></workbook>''' % (' date1904="1"' if date1904 else '')


SHARED_STRINGS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="6" uniqueCount="6"><si><t>Наименование</t></si><si><t>Адрес</t></si><si><r><rPr><b/></rPr><t>Жирное</t></r><r><t xml:space="preserve"> и обычное</t></r><rPh sb="0" eb="1"><t>フリガナ</t></rPh></si><si><t xml:space="preserve">строка_x000D_
вторая  </t></si><si><t>_x005F_x0041_ и &amp;&lt;&gt;</t></si><si><t>скрыто под объединением</t></si></sst>'''
# xf 0 General, 1 the built-in date id 14, 2 a custom code, 3 text,
# 4 a custom code for the built-in id 22's place.
STYLES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="2"><numFmt numFmtId="164" formatCode="[$-419]d\\ mmmm\\ yyyy\\ &quot;г.&quot;"/><numFmt numFmtId="165" formatCode="0.000"/></numFmts><cellStyleXfs count="1"><xf numFmtId="165"/></cellStyleXfs><cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/><xf numFmtId="164" applyNumberFormat="1"/><xf numFmtId="49" applyNumberFormat="1"/></cellXfs></styleSheet>'''
# The sheet's namespace bound to a prefix, as some programs write it.
SHEET = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="s"><x:v>1</x:v></x:c></x:row>
<x:row r="2"><x:c r="A2" t="s"><x:v>2</x:v></x:c><x:c r="B2" t="s"><x:v>3</x:v></x:c><x:c r="C2" t="s"><x:v>4</x:v></x:c></x:row>
<x:row r="3"><x:c r="A3" s="1"><x:v>45366</x:v></x:c><x:c r="B3" s="2"><x:v>45366</x:v></x:c><x:c r="C3" s="3" t="s"><x:v>0</x:v></x:c><x:c r="D3" s="3"><x:v>7</x:v></x:c></x:row>
<x:row r="4"><x:c r="A4"><x:f>B4*2</x:f><x:v>178343469134</x:v></x:c><x:c r="B4"><x:v>89171234567</x:v></x:c><x:c r="C4" t="str"><x:f>"a"&amp;"b"</x:f><x:v>ab</x:v></x:c><x:c r="D4" t="b"><x:f>1&gt;0</x:f><x:v>1</x:v></x:c><x:c r="E4" t="e"><x:f>1/0</x:f><x:v>#DIV/0!</x:v></x:c><x:c r="F4"><x:f>B4+1</x:f></x:c></x:row>
<x:row r="6"><x:c r="A6" t="inlineStr"><x:is><x:t>объединено</x:t></x:is></x:c><x:c r="B6" t="s"><x:v>5</x:v></x:c><x:c r="C6"><x:v>1</x:v></x:c><x:c r="D6"><x:v>2</x:v></x:c></x:row>
<x:row r="7"><x:c r="A7"><x:v>3</x:v></x:c><x:c r="B7"><x:v>4</x:v></x:c><x:c r="D7"><x:v>0.1</x:v></x:c><x:c r="E7" t="d"><x:v>2024-03-15T00:00:00</x:v></x:c></x:row>
<x:row><x:c><x:v>10</x:v></x:c><x:c t="s" s="0"><x:v>0</x:v></x:c></x:row>
</x:sheetData><x:mergeCells count="1"><x:mergeCell ref="A6:B7"/></x:mergeCells></x:worksheet>'''

excel_parts = [
    ('[Content_Types].xml', CONTENT_TYPES),
    ('_rels/.rels', PACKAGE_RELS),
    ('xl/workbook.xml', excel_workbook(False)),
    ('xl/_rels/workbook.xml.rels', WORKBOOK_RELS),
    ('xl/sharedStrings.xml', SHARED_STRINGS),
    ('xl/styles.xml', STYLES),
    ('xl/worksheets/sheet1.xml', SHEET),
]
excel = write_zip('excel.xlsx', excel_parts)
save('excel.xlsx', excel)
SHEET_OF_DATES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" s="1"><v>45366</v></c><c r="B1" s="2"><v>45366.5</v></c></row></sheetData></worksheet>'''
save('dates1904.xlsx', write_zip('dates1904.xlsx', [
    (name, excel_workbook(True) if name == 'xl/workbook.xml' else SHEET_OF_DATES if name == 'xl/worksheets/sheet1.xml'
     else content) for name, content in excel_parts]))

# ---- as LibreOffice writes ------------------------------------------------------
ODS_NAMESPACES = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                  'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
                  'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
                  'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
                  'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
                  'xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" '
                  'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"')
ODS_STYLES = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles %s office:version="1.3"><office:styles>
<number:number-style style:name="N2"><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
<style:style style:name="Default" style:family="table-cell"/>
<style:style style:name="Деньги" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N2"/>
</office:styles></office:document-styles>''' % ODS_NAMESPACES
ODS_CONTENT = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document-content %s office:version="1.3">
<office:automatic-styles>
<style:style style:name="ta1" style:family="table"><style:table-properties table:display="true"/></style:style>
<style:style style:name="ta2" style:family="table"><style:table-properties table:display="false"/></style:style>
<number:number-style style:name="N1"><number:number number:decimal-places="0" number:min-integer-digits="6"/></number:number-style>
<number:percentage-style style:name="N3"><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>%%</number:text></number:percentage-style>
<number:date-style style:name="N4"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/><number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
<number:time-style style:name="N5"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:time-style>
<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1"/>
<style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Деньги"/>
<style:style style:name="ce3" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N3"/>
<style:style style:name="ce4" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N4"/>
<style:style style:name="ce5" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N5"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Лист1" table:style-name="ta1">
<table:table-column table:number-columns-repeated="2" table:default-cell-style-name="Default"/>
<table:table-column table:default-cell-style-name="ce1"/>
<table:table-column table:number-columns-repeated="1021" table:default-cell-style-name="Default"/>
<table:table-row>
<table:table-cell table:number-columns-spanned="3" table:number-rows-spanned="1" office:value-type="string" calcext:value-type="string"><text:p>Список организаций</text:p></table:table-cell>
<table:covered-table-cell office:value-type="string"><text:p>скрыто</text:p></table:covered-table-cell>
<table:covered-table-cell/>
</table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>Наименование</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Телефон</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Индекс</text:p></table:table-cell></table:table-row>
<table:table-row>
<table:table-cell office:value-type="string"><text:p>007</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="89171234567"><text:p>89171234567</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="12345"><text:p>012345</text:p></table:table-cell>
<table:table-cell table:style-name="ce2" office:value-type="float" office:value="1234.5"><text:p>1 234,50</text:p></table:table-cell>
<table:table-cell table:style-name="ce3" office:value-type="percentage" office:value="0.255"><text:p>25,5%%</text:p></table:table-cell>
<table:table-cell office:value-type="date" office:date-value="2024-03-15"><text:p>15.03.24</text:p></table:table-cell>
<table:table-cell table:style-name="ce4" office:value-type="date" office:date-value="2024-03-15T10:30:00"><text:p>15.03.2024 10:30</text:p></table:table-cell>
<table:table-cell table:style-name="ce5" office:value-type="time" office:time-value="PT10H30M00S"><text:p>10:30</text:p></table:table-cell>
<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>ИСТИНА</text:p></table:table-cell>
</table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="3"/></table:table-row>
<table:table-row>
<table:table-cell table:formula="of:=[.B3]*2" office:value-type="float" office:value="178343469134" calcext:value-type="float"><text:p>178343469134</text:p></table:table-cell>
<table:table-cell table:formula="of:=&quot;a&quot;&amp;&quot;b&quot;" office:value-type="string" office:string-value="ab" calcext:value-type="string"><text:p>ab</text:p></table:table-cell>
<table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="0.1"><text:p>0,1</text:p></table:table-cell>
</table:table-row>
<table:table-row table:number-rows-repeated="2">
<table:table-cell office:value-type="string" table:number-columns-repeated="2"><text:p>повтор</text:p></table:table-cell>
</table:table-row>
<table:table-row>
<table:table-cell office:value-type="string"><text:p>строка</text:p><text:p>с переносом</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p><text:s/>а<text:s text:c="2"/>б<text:tab/>в<text:line-break/>г <text:span text:style-name="T1">жирн</text:span>ое </text:p></table:table-cell>
<table:table-cell office:value-type="string"><office:annotation><text:p>примечание</text:p></office:annotation><text:p>с примечанием</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>раз   два
три</text:p></table:table-cell>
</table:table-row>
<table:table-row table:number-rows-repeated="1048565"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table>
<table:table table:name="Скрытый" table:style-name="ta2"><table:table-row><table:table-cell office:value-type="string"><text:p>не виден</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="Второй"><table:table-row><table:table-cell office:value-type="string"><text:p>второй лист</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document-content>''' % ODS_NAMESPACES
MANIFEST = '''<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">
 <manifest:file-entry manifest:full-path="/" manifest:version="1.3" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>
</manifest:manifest>'''
ODS_TYPE = 'application/vnd.oasis.opendocument.spreadsheet'
save('calc.ods', write_zip('calc.ods', [
    ('mimetype', ODS_TYPE), ('content.xml', ODS_CONTENT), ('styles.xml', ODS_STYLES),
    ('META-INF/manifest.xml', MANIFEST)], stored=('mimetype',)))

# ---- no readable workbook -------------------------------------------------------
# Cut short: the end of the archive, its directory, is missing.
save('cut-short.xlsx', excel[:len(excel) // 2])
# Corrupted: a stored part with one byte changed, which its CRC shows.
corrupted = bytearray(write_zip('corrupted.ods', [
    ('mimetype', ODS_TYPE), ('content.xml', ODS_CONTENT), ('META-INF/manifest.xml', MANIFEST)],
    stored=('mimetype', 'content.xml')))
at = corrupted.find('Наименование'.encode('utf-8'))
corrupted[at] ^= 0x01
save('corrupted.ods', bytes(corrupted))
# Well-formed as a zip, not as XML.
save('broken-xml.xlsx', write_zip('broken-xml.xlsx', [
    (name, content[:len(content) // 2] if name == 'xl/worksheets/sheet1.xml' else content)
    for name, content in excel_parts]))
# A CSV file renamed.
save('text.xlsx', 'Наименование;Тип\r\nДружба;Общество\r\n'.encode('utf-8'))


def compound_file(*stream_names):
    """The start of an OLE compound file: its signature, then directory
    entries naming the streams (UTF-16LE), as far as a reader looks."""
    header = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + bytes(504)
    entries = b''
    for name in ('Root Entry',) + stream_names:
        encoded = name.encode('utf-16-le')
        entries += encoded + bytes(128 - len(encoded))
    return header + entries


# Office keeps a password-protected XLSX in a compound file of two streams.
save('encrypted.xlsx', compound_file('EncryptionInfo', 'EncryptedPackage'))
save('excel97.xls', compound_file('Workbook', 'SummaryInformation'))
# LibreOffice's password: the manifest says how each part was encrypted.
ENCRYPTED_MANIFEST = MANIFEST.replace(
    '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>',
    '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml" manifest:size="4242">'
    '<manifest:encryption-data manifest:checksum-type="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0#sha256-1k" '
    'manifest:checksum="AAAA"><manifest:algorithm manifest:algorithm-name="http://www.w3.org/2001/04/xmlenc#aes256-cbc" '
    'manifest:initialisation-vector="AAAA"/></manifest:encryption-data></manifest:file-entry>')
save('encrypted.ods', write_zip('encrypted.ods', [
    ('mimetype', ODS_TYPE), ('content.xml', bytes(range(256)) * 16), ('META-INF/manifest.xml', ENCRYPTED_MANIFEST)],
    stored=('mimetype', 'content.xml')))
# Other documents in the same kinds of archive.
save('document.docx', write_zip('document.docx', [
    ('[Content_Types].xml', CONTENT_TYPES),
    ('_rels/.rels', PACKAGE_RELS.replace('xl/workbook.xml', 'word/document.xml')),
    ('word/document.xml', '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body/></w:document>')]))
save('text.odt', write_zip('text.odt', [
    ('mimetype', 'application/vnd.oasis.opendocument.text'), ('content.xml', ODS_CONTENT)], stored=('mimetype',)))
