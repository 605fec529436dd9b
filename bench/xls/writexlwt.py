# Writes the rows of a JSON file as an .xls workbook with xlwt, the way the assignments report is
# laid out: a bold header, dates as dates, 65,535 rows a sheet. Prints the seconds the writing took
# (reading the JSON and making dates of its text is not counted).
import datetime
import json
import sys
import time

import xlwt

source, target = sys.argv[1], sys.argv[2]
with open(source, encoding="utf-8") as file:
    layout = json.load(file)


def as_date(text):
    if not text:
        return None
    moment = datetime.datetime.fromisoformat(text)
    return moment.date() if moment.time() == datetime.time(0, 0) else moment


rows = [(as_date(r[0]), r[1], r[2], r[3], as_date(r[4]), r[5]) for r in layout["rows"]]

began = time.perf_counter()
book = xlwt.Workbook(encoding="utf-8")
bold = xlwt.easyxf("font: bold on")
date_style = xlwt.easyxf(num_format_str="dd.mm.yyyy")
date_time_style = xlwt.easyxf(num_format_str="dd.mm.yyyy hh:mm")
per_sheet = 65535
for first in range(0, max(len(rows), 1), per_sheet):
    number = first // per_sheet + 1
    sheet = book.add_sheet(layout["sheet"] if number == 1 else "%s (%d)" % (layout["sheet"], number))
    for column, (caption, width) in enumerate(zip(layout["captions"], layout["widths"])):
        sheet.write(0, column, caption, bold)
        sheet.col(column).width = int(width * 256)
    for index, row in enumerate(rows[first:first + per_sheet], start=1):
        for column, value in enumerate(row):
            if value is None or value == "":
                continue
            if isinstance(value, datetime.datetime):
                sheet.write(index, column, value, date_time_style)
            elif isinstance(value, datetime.date):
                sheet.write(index, column, value, date_style)
            else:
                sheet.write(index, column, value)
book.save(target)
print(time.perf_counter() - began)
