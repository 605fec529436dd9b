"""The baseline of the minutes benchmark: python-docx fills the same template from the same
database, the fast way (each new row's cells filled once; the table is never re-read per row).

usage: fill_minutes.py DATABASE MEETING_ID TEMPLATE OUTPUT REPETITIONS
Prints the median seconds of one fill: reading the meeting, opening the template, filling the
bookmarks and both tables, saving."""
import re
import sqlite3
import statistics
import sys
import time

import docx
from docx.oxml.ns import qn
from docx.shared import Pt


def bookmark_start(document, name):
    for start in document.element.body.iter(qn("w:bookmarkStart")):
        if start.get(qn("w:name")) == name:
            return start
    raise KeyError(name)


def clear_bookmark(document, name):
    """Removes the runs between the bookmark's edges (one paragraph) and returns the first one's rPr."""
    start = bookmark_start(document, name)
    bookmark_id = start.get(qn("w:id"))
    properties = None
    node = start.getnext()
    while node is not None and not (node.tag == qn("w:bookmarkEnd") and node.get(qn("w:id")) == bookmark_id):
        following = node.getnext()
        if node.tag == qn("w:r"):
            if properties is None and node.find(qn("w:rPr")) is not None:
                properties = node.find(qn("w:rPr"))
            node.getparent().remove(node)
        node = following
    return start, properties


def set_text(document, name, text):
    start, properties = clear_bookmark(document, name)
    run = start.makeelement(qn("w:r"), {})
    if properties is not None:
        run.append(properties)
    for i, line in enumerate(text.split("\n")):
        if i:
            run.append(run.makeelement(qn("w:br"), {}))
        t = run.makeelement(qn("w:t"), {})
        t.text = line
        run.append(t)
    start.addnext(run)


def set_table(document, name, header, rows):
    start, _ = clear_bookmark(document, name)
    table = document.add_table(rows=1, cols=len(header))
    table.style = document.styles["Сетка таблицы"]
    for cell, caption in zip(table.rows[0].cells, header):
        cell.text = caption
    for values in rows:
        cells = table.add_row().cells
        for cell, value in zip(cells, values):
            cell.text = value
    table.columns[0].width = Pt(25)
    start.getparent().addnext(table._tbl)


def fill(database, meeting_id, template, output):
    connection = sqlite3.connect(database)
    meeting = connection.execute(
        "SELECT START, FINISH, MEET_SUBJECT, MEET_ADRESS, MEET_DESCR, MEET_MOM FROM MEETING WHERE ID = ?", (meeting_id,)).fetchone()
    participants = connection.execute(
        "SELECT ID, FIO, JOB_TITLE, COMPANY FROM PARTICIPANT WHERE MEETING_ID = ? ORDER BY ID", (meeting_id,)).fetchall()
    assignments = connection.execute(
        "SELECT PARTICIPANT_ID, ASSIGNMENT, TERM_DATE, NOTE FROM ASSIGNMENT WHERE MEETING_ID = ? ORDER BY ID", (meeting_id,)).fetchall()
    connection.close()
    names = {p[0]: p[1] for p in participants}

    document = docx.Document(template)
    start, finish, subject, location, agenda, minutes = meeting
    set_text(document, "Date", start[:10])
    set_text(document, "Subject", subject or "")
    set_text(document, "Start", start[11:])
    set_text(document, "Finish", finish[11:])
    set_text(document, "Location", location or "")
    set_text(document, "Agenda", agenda or "")
    set_text(document, "MOM", re.sub(r"<[^>]+>", "", (minutes or "").replace("</p>", "\n")))
    set_table(document, "Participants", ["#", "Name", "Job position", "Company"],
              [[str(i + 1), p[1] or "", p[2] or "", p[3] or ""] for i, p in enumerate(participants)])
    set_table(document, "Assignments", ["#", "Name", "Assignment", "Term", "Note"],
              [[str(i + 1), names.get(a[0], ""), a[1] or "", (a[2] or "")[:10], a[3] or ""] for i, a in enumerate(assignments)])
    document.save(output)


def main():
    database, meeting_id, template, output, repetitions = sys.argv[1:6]
    fill(database, int(meeting_id), template, output)  # warm-up: imports and caches
    seconds = []
    for _ in range(int(repetitions)):
        began = time.perf_counter()
        fill(database, int(meeting_id), template, output)
        seconds.append(time.perf_counter() - began)
    print(statistics.median(seconds))


if __name__ == "__main__":
    main()
