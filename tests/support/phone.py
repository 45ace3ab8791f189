#!/usr/bin/python3
"""The phone of the sync tests: another calendar program on the same CalDAV calendar.

Runs on Debian's python3-caldav. Every subcommand prints JSON on standard output and exits 0, or
prints the reason on standard error and exits 1. The password comes in PHONE_PASSWORD, not on
the command line.

  phone.py --url CAL --user U [--ca FILE] list
  phone.py ... add --uid UID --summary S --start 2026-05-01[T10:00] [--rrule R] [--alarm]
  phone.py ... edit --uid UID [--summary S] [--description D]
  phone.py ... delete --uid UID
"""
import argparse
import datetime
import json
import os
import sys
from urllib.parse import unquote

import caldav
import icalendar


def calendar(args):
    client = caldav.DAVClient(url=args.url, username=args.user,
                              password=os.environ.get("PHONE_PASSWORD", ""),
                              ssl_verify_cert=args.ca or True, timeout=20)
    return caldav.Calendar(client=client, url=args.url)


def text(value):
    if value is None:
        return None
    if isinstance(value, str):
        return str(value)  # text as the user wrote it, not escaped as iCalendar writes it
    if hasattr(value, "to_ical"):
        value = value.to_ical()
    return value.decode() if isinstance(value, bytes) else str(value)


def describe(event):
    parsed = icalendar.Calendar.from_ical(event.data)
    for component in parsed.walk("VEVENT"):
        alarms = [text(a.get("TRIGGER")) for a in component.walk("VALARM")]
        return {
            "uid": text(component.get("UID")),
            "summary": text(component.get("SUMMARY")),
            "description": text(component.get("DESCRIPTION")),
            "dtstart": text(component.get("DTSTART")),
            "rrule": text(component.get("RRULE")),
            "alarm": alarms[0] if alarms else None,
            "href": unquote(str(event.url.path)),
        }
    return None


def start_value(given):
    if "T" in given:
        return datetime.datetime.fromisoformat(given)
    return datetime.date.fromisoformat(given)


def add(args):
    event = icalendar.Event()
    event.add("uid", args.uid)
    event.add("dtstamp", datetime.datetime(2026, 1, 1, tzinfo=datetime.timezone.utc))
    event.add("summary", args.summary)
    start = start_value(args.start)
    event.add("dtstart", start)
    if isinstance(start, datetime.datetime):
        event.add("dtend", start + datetime.timedelta(hours=1))
    else:
        event.add("dtend", start + datetime.timedelta(days=1))
    if args.rrule:
        event.add("rrule", icalendar.vRecur.from_ical(args.rrule))
    if args.alarm:
        alarm = icalendar.Alarm()
        alarm.add("action", "DISPLAY")
        alarm.add("description", args.summary)
        alarm.add("trigger", datetime.timedelta(minutes=-15))
        event.add_component(alarm)
    wrapper = icalendar.Calendar()
    wrapper.add("prodid", "-//Kelvaro tests//phone//EN")
    wrapper.add("version", "2.0")
    wrapper.add_component(event)
    saved = calendar(args).save_event(wrapper.to_ical().decode(), no_overwrite=True)
    return {"uid": args.uid, "href": unquote(str(saved.url.path))}


def edit(args):
    event = calendar(args).event_by_uid(args.uid)
    parsed = icalendar.Calendar.from_ical(event.data)
    for component in parsed.walk("VEVENT"):
        for name, value in (("summary", args.summary), ("description", args.description)):
            if value is not None:
                component.pop(name.upper(), None)
                component.add(name, value)
        sequence = int(component.get("SEQUENCE", 0)) + 1
        component.pop("SEQUENCE", None)
        component.add("sequence", sequence)
    event.data = parsed.to_ical().decode()
    event.save()
    return describe(event)


def delete(args):
    event = calendar(args).event_by_uid(args.uid)
    href = unquote(str(event.url.path))
    event.delete()
    return {"uid": args.uid, "href": href}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--user", default="")
    parser.add_argument("--ca", help="the certificate to trust for https://")
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("list")
    adding = commands.add_parser("add")
    adding.add_argument("--uid", required=True)
    adding.add_argument("--summary", required=True)
    adding.add_argument("--start", required=True, help="2026-05-01 (all day) or 2026-05-01T10:00")
    adding.add_argument("--rrule")
    adding.add_argument("--alarm", action="store_true", help="a reminder 15 minutes before")
    editing = commands.add_parser("edit")
    editing.add_argument("--uid", required=True)
    editing.add_argument("--summary")
    editing.add_argument("--description")
    deleting = commands.add_parser("delete")
    deleting.add_argument("--uid", required=True)
    args = parser.parse_args()

    try:
        if args.command == "list":
            result = [d for d in (describe(e) for e in calendar(args).events()) if d]
            result.sort(key=lambda d: d["uid"] or "")
        else:
            result = {"add": add, "edit": edit, "delete": delete}[args.command](args)
    except Exception as e:  # every failure is reported the same way: a reason and exit code 1
        print(f"{args.command} failed: {type(e).__name__}: {e}", file=sys.stderr)
        return 1
    json.dump(result, sys.stdout)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
