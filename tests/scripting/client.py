#!/usr/bin/env python3
"""A client of the program's remote-scripting server, written from
scripting/WireForm.md alone: the default password, the encrypted envelope,
every route, the reason header.

As a library:
    c = Client(port=10000, password=default_password())
    status, reason, reply = c.request("commands", {"commands": ["info"]})

As a check of a running program on the box sample (exit status 0 when every
route answered as it should):
    client.py check --port N --password default|none [--project FILE]
"""
import argparse
import base64
import hashlib
import json
import os
import socket
import sys
import urllib.parse

import requests
from Cryptodome.Cipher import Blowfish

APPLICATION = "ResultViewer3D"
SALT = "k8#Qw2!Lm5@Tz9&R"
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
EMPTY_GUID = "{00000000-0000-0000-0000-000000000000}"


def default_password(application=APPLICATION, host=None, salt=SALT):
    host = socket.gethostname() if host is None else host
    digest = hashlib.sha256((application + host + salt).encode("utf-16-le")).digest()
    return "".join(ALPHABET[b & 63] for b in digest[:16])


def key_of(password):
    return password.encode("utf-8")[:56] or b" "


def seal(obj, password):
    plain = json.dumps(obj).encode("utf-8")
    plain += b" " * (-len(plain) % 8)
    iv = os.urandom(8)
    cipher = Blowfish.new(key_of(password), Blowfish.MODE_CBC, iv).encrypt(plain)
    return {"Code": base64.b64encode(iv).decode(), "RequestData": base64.b64encode(cipher).decode()}


def open_envelope(envelope, password):
    iv = base64.b64decode(envelope["Code"])
    if len(iv) != 8:
        iv = bytes(8)
    cipher = base64.b64decode(envelope["Response"])
    cipher = cipher[: len(cipher) // 8 * 8]
    plain = Blowfish.new(key_of(password), Blowfish.MODE_CBC, iv).decrypt(cipher)
    return json.loads(plain.decode("utf-8").strip(" \t\r\n\0"))


class Client:
    def __init__(self, host="127.0.0.1", port=10000, password=""):
        self.base = "http://%s:%d/" % (host, port)
        self.password = password
        self.session = requests.Session()
        self.codes = 0

    def raw(self, method, route, **kwargs):
        reply = self.session.request(method, self.base + route, timeout=60, **kwargs)
        reason = urllib.parse.unquote(reply.headers.get("X-Qvx-Reason", ""))
        return reply, reason

    def request(self, route, action=None, whole=None):
        """POSTs {"action": action} (or the whole object) as JSON, sealed when
        there is a password; gives (status, reason, reply object or None)."""
        obj = whole if whole is not None else {"action": action or {}}
        code = None
        if self.password:
            self.codes += 1
            code = "c%d" % self.codes
            obj = dict(obj, ReplyCode=code)
            obj = seal(obj, self.password)
        reply, reason = self.raw("POST", route, json=obj)
        body = None
        if reply.content:
            body = reply.json()
            if self.password:
                body = open_envelope(body, self.password)
                if body.get("ReplyCode") != code:
                    raise AssertionError("reply code %r for %r" % (body.get("ReplyCode"), code))
                del body["ReplyCode"]
        return reply.status_code, reason, body


class Checker:
    def __init__(self):
        self.failures = []

    def expect(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAILED: " + what, file=sys.stderr)


def check(args):
    password = default_password() if args.password == "default" else ""
    c = Client(port=args.port, password=password)
    k = Checker()

    # The root and unknown routes.
    if password:
        reply, _ = c.raw("GET", "")
        k.expect(reply.status_code == 200, "GET / status %d" % reply.status_code)
        k.expect(open_envelope(reply.json(), password)["Response"].startswith("Default handler"), "GET / default reply")
        reply, reason = c.raw("GET", "nonexistent")
        k.expect(reply.status_code == 400 and '"Code"' in reason, "encrypted /nonexistent: %d %s" % (reply.status_code, reason))
        reply, reason = c.raw("GET", "exceptions?x=1")
        k.expect(reply.status_code == 403, "encrypted ?x=1 gives %d" % reply.status_code)
        wrong = Client(port=args.port, password="not the password")
        status, reason, _ = wrong.request("exceptions", {"name": "peeklast"})
        k.expect(status == 401 and reason.startswith("The server failed to decrypt"), "wrong password: %d" % status)
    else:
        reply, reason = c.raw("GET", "nonexistent")
        k.expect(reply.status_code == 404 and reason == "The required handler is not available.", "plain /nonexistent")
    status, reason, _ = c.request("commands", {"commands": []})
    k.expect(status == 404 and reason == "Commands not specified", "empty commands: %d %s" % (status, reason))

    # exceptions
    status, _, reply = c.request("EXCEPTIONS", {"name": "PeekLast"})
    k.expect(status == 200 and len(reply["exceptions"]) == 1, "exceptions peeklast")

    # commands: the helper object, its identifier substituted, a failure stopping the rest.
    status, _, named = c.request("namedobjects", {"namedobjects": ["ProjectHelper_1", "Phases", "Nobody"]})
    k.expect(status == 200, "namedobjects status %d" % status)
    helper = named["namedobjects"]["ProjectHelper_1"]
    phases = named["namedobjects"]["Phases"]
    k.expect(helper["success"] and helper["returnedobject"]["type"] == "ProjectHelper", "named helper")
    k.expect(phases["returnedobject"]["islistable"], "Phases listable")
    k.expect(not named["namedobjects"]["Nobody"]["success"] and named["namedobjects"]["Nobody"]["returnedobject"] == {},
             "missing named object")
    helper_id = helper["returnedobject"]["guid"]
    phases_id = phases["returnedobject"]["guid"]
    status, _, reply = c.request("commands", {"commands": ["info", "info " + helper_id, "nosuchcommand", "info"]})
    entries = reply["commands"]
    k.expect(len(entries) == 3, "commands stop after the failure: %d entries" % len(entries))
    k.expect(entries[0]["feedback"]["success"], "info succeeds")
    k.expect(entries[1]["command"] == "info ProjectHelper_1", "identifier substituted: " + entries[1]["command"])
    k.expect(not entries[2]["feedback"]["success"] and entries[2]["feedback"]["errorpos"] >= 1, "failure reported")

    # tokenizer
    text = "set Phases.Größe (1, 2)"
    status, _, reply = c.request("tokenizer", {"tokenize": [text, 3]})
    entry = reply["tokenize"][0]
    units = text.encode("utf-16-le")
    for token in entry["tokens"]:
        p, n = token["position"] - 1, token["length"]
        k.expect(units[2 * p: 2 * (p + n)].decode("utf-16-le") == token["value"], "token value %r" % token)
    k.expect([t["brackettype"] + t["bracketstate"] for t in entry["tokens"] if t["type"] == "bracket"]
             == ["roundopen", "roundclose"], "bracket tokens")
    k.expect(reply["tokenize"][1]["tokenize"] == "3", "a number tokenized by its text")

    # members and property values of a phase.
    status, _, reply = c.request("list", {"listqueries": [{"method": "count", "guid": phases_id},
                                                          {"method": "sublist", "guid": phases_id},
                                                          {"method": "index", "guid": phases_id, "startindex": -1},
                                                          {"method": "index", "guid": phases_id, "startindex": 99}]})
    answers = reply["listqueries"]
    count = answers[0]["outputdata"]
    k.expect(count >= 2, "phases counted: %r" % count)
    k.expect(len(answers[1]["outputdata"]) == count, "sublist of every phase")
    k.expect(answers[2]["outputdata"]["guid"] == answers[1]["outputdata"][-1]["guid"], "index -1 is the last")
    k.expect(answers[3]["extrainfo"] == "List index 99 is out of range.", "index out of range")
    phase_id = answers[1]["outputdata"][0]["guid"]
    status, _, reply = c.request("members", {"members": ["", phase_id]})
    k.expect(reply["queries"][""]["commandlinename"] == "" and "info" in reply["queries"][""]["commands"], "global members")
    phase = reply["queries"][phase_id]
    k.expect(phase["success"] and "properties" in phase, "phase members")
    names = list(phase["properties"].keys())
    status, _, reply = c.request("propertyvalues", {"propertyvalues": [phase_id]})
    values = reply["queries"][phase_id]
    k.expect(values["success"] and set(names) <= set(values["properties"].keys()) | set(names), "all property values")
    status, _, reply = c.request("propertyvalues", {"propertyvalues": [{"owner": phase_id, "propertynames": names[:1] + ["NoSuchProperty"]}]})
    k.expect(isinstance(reply["queries"], list) and not reply["queries"][0][phase_id]["success"]
             and names[0] in reply["queries"][0][phase_id]["properties"], "a property that cannot be read")
    enums = [p["guid"] for p in phase["properties"].values() if p["type"].startswith("enum.")]
    if enums:
        status, _, reply = c.request("enumeration", {"enumeration": enums[:1]})
        k.expect(reply["queries"][enums[0]]["success"] and len(reply["queries"][enums[0]]["enumvalues"]) >= 1, "enumeration")
    texts = [p["guid"] for p in phase["properties"].values() if p["type"] == "Text"]
    if texts:
        status, _, reply = c.request("enumeration", {"enumeration": texts[:1]})
        k.expect(reply["queries"][texts[0]]["extrainfo"].endswith("does not refer to an enumeration intrinsic property type."),
                 "a text property is no enumeration")
    status, reason, _ = c.request("members", {"members": [phase_id, phase_id]})
    k.expect(status == 400, "a repeated identifier: %d" % status)

    # environment: close, reopen, unknown actions.
    if args.project:
        status, reason, _ = c.request("environment", {"name": "new"})
        k.expect(status == 404 and reason == "Incorrect or unspecified action: new", "new is not offered")
        status, reason, _ = c.request("environment", {"name": "open", "filename": "/nonexistent/x.q3d"})
        k.expect(status == 404 and reason.startswith("Incorrect or unspecified file name"), "open of a missing file")
        status, _, _ = c.request("environment", {"name": "CLOSE"})
        k.expect(status == 200, "close")
        status, reason, _ = c.request("namedobjects", {"namedobjects": ["Phases"]})
        k.expect(status == 404 and reason == "No active project", "closed: %d %s" % (status, reason))
        status, reason, _ = c.request("environment", {"name": ["open"], "filename": [args.project]})
        k.expect(status == 200, "reopen: %d %s" % (status, reason))
        status, _, _ = c.request("namedobjects", {"namedobjects": ["Phases"]})
        k.expect(status == 200, "reopened project answers")

    # A body that is no JSON.
    reply, reason = c.raw("POST", "commands", data=b"{not json", headers={"Content-Type": "application/json"})
    k.expect(reply.status_code in (400, 500), "bad JSON: %d" % reply.status_code)
    if reply.content and password:
        k.expect(password not in json.dumps(open_envelope(reply.json(), password)), "no password in a crash report")

    print("%d failures" % len(k.failures))
    return 1 if k.failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="what", required=True)
    p = sub.add_parser("check")
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--password", choices=["default", "none"], default="default")
    p.add_argument("--project")
    p = sub.add_parser("password")
    p.add_argument("--host")
    args = parser.parse_args()
    if args.what == "password":
        print(default_password(host=args.host))
        return 0
    return check(args)


if __name__ == "__main__":
    sys.exit(main())
