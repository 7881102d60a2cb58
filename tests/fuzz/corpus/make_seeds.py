#!/usr/bin/python3
"""Writes the fuzz targets' seed inputs beside this script.

Run with Debian's /usr/bin/python3 (python3-openpyxl, python3-xlwt). The
seeds are small valid inputs of each kind; the fuzzer grows the rest."""
import datetime
import os
import shutil
import zipfile

import openpyxl
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..'))


def path(kind, name):
    os.makedirs(os.path.join(HERE, kind), exist_ok=True)
    return os.path.join(HERE, kind, name)


def text(kind, name, content):
    with open(path(kind, name), 'w', encoding='utf-8', newline='') as f:
        f.write(content)


text('inifile', 'opcije.ini',
     '[Firme]\r\nIdFirmeDef=1\r\nidBankaPMDef=2\r\n[Opcije]\r\nBrKopija=2\r\nAutoFil=1\r\n'
     'CekLimitMax=5000,00\r\nCekLimitMin=500,00\r\nSvrhaPl=NAPLATА ČEKOVA GRAĐANA\r\n'
     'MaxBkpBaza=20\r\nDaniUpozorenja=7\r\n[Forma]\r\nHeight=600\r\nWidth=840\r\nWS=0\r\n')
text('inifile', 'neobicno.ini', '; komentar\r\nbez sekcije=1\r\n[ Opcije ]\r\n=prazno\r\n'
     'DaniUpozorenja = -3\r\nDaniUpozorenja=99999999999\r\n[opcije]\r\nAutoFil=da\r\n')

header = ['Firma', 'Jedinica', 'Banka', 'Serijski broj', 'Broj računa', 'Datum prijema',
          'Datum dospeća', 'Iznos', 'Realizovano']
text('uvoz', 'sablon.txt', '\t'.join(header) + '\n' +
     'Market Čubura\tP1\tBanka\tB-1\t160-1\t05.01.2026\t05.02.2026\t1.234,56\tDA\n'
     'market čubura\t\tbanka\tA1\t\t#46000\t#46030.5\t0\tx\n\n'
     'Nema\tP9\tNema\t00123\t\tjuče\t31.02.2026\tabc\tNE\n')
text('uvoz', 'naslovi.txt', 'FIRMA\tnaziv_banke\tSer. broj\tdatum dospeca\tIZNOS\tIznos\n'
     'Market Čubura\tBanka\t9\t1.1.26.\t1,234.56\t-5\n')

wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Cekovi'
ws.append(header)
ws.append(['Market Čubura', 'P1', 'Banka', '00123', '160-1', datetime.date(2026, 1, 5),
           datetime.datetime(2026, 2, 5, 10, 30), 1234.5, True])
ws.append([None, None, None, 123, None, '05.03.2026', None, '1.234,56', 'NE'])
wb.save(path('xlsx', 'openpyxl.xlsx'))

parts = {
    '[Content_Types].xml': '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
    '_rels/.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
    'xl/workbook.xml': '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="1"/><sheets><sheet name="A" sheetId="1" r:id="rId1"/></sheets></workbook>',
    'xl/_rels/workbook.xml.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>',
    'xl/sharedStrings.xml': '<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Firma</t></si><si><r><t>Ri</t></r><r><t>ch</t></r><rPh><t>x</t></rPh></si></sst>',
    'xl/styles.xml': '<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="164" formatCode="dd\\.mm\\.yyyy;@"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/></cellXfs></styleSheet>',
    'xl/worksheets/sheet1.xml': '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row><row><c><v>12</v></c><c s="1"><v>45000.5</v></c><c t="b"><v>1</v></c><c t="inlineStr"><is><t>in</t></is></c><c t="str"><f>1</f><v>f</v></c><c t="e"><v>#N/A</v></c><c t="d"><v>2026-01-05</v></c></row></sheetData></worksheet>',
}
with zipfile.ZipFile(path('xlsx', 'rucno.xlsx'), 'w', zipfile.ZIP_DEFLATED) as z:
    for name, content in parts.items():
        z.writestr(name, content)

book = xlwt.Workbook()
sheet = book.add_sheet('Cekovi')
for col, h in enumerate(header):
    sheet.write(0, col, h)
sheet.write(1, 0, 'Market Čubura')
sheet.write(1, 3, '00123')
sheet.write(1, 6, datetime.date(2026, 2, 5), xlwt.easyxf(num_format_str='DD.MM.YYYY'))
sheet.write(1, 7, 1234.5)
sheet.write(1, 8, True)
book.add_sheet('Drugi')
book.save(path('xls', 'xlwt.xls'))

for name in sorted(os.listdir(os.path.join(ROOT, 'templates'))):
    if name.endswith('.lrf'):
        shutil.copy(os.path.join(ROOT, 'templates', name), path('reporttemplate', name))
