#!/bin/sh
# Every route of the program's scripting server in its plain form, with curl:
# JSON bodies, form bodies and GET parameters. PORT names the server's port,
# PROJECT the project file it has open (the box sample). Ends with status 1 at
# the first answer that is not as it should be.
set -u
base="http://127.0.0.1:$PORT"
out=$(mktemp)
trap 'rm -f "$out" "$out.h"' EXIT

# ask EXPECTED-STATUS EXPECTED-TEXT CURL-ARGUMENTS...: the body (or the reason
# header) must hold the text.
ask() {
  want=$1; text=$2; shift 2
  status=$(curl -s -o "$out" -D "$out.h" -w '%{http_code}' "$@")
  if [ "$status" != "$want" ] || ! cat "$out" "$out.h" | grep -qF -- "$text"; then
    echo "curl $*: status $status (wanted $want), wanted \"$text\" in:" >&2
    cat "$out.h" "$out" >&2
    exit 1
  fi
}

json() { route=$1; shift; ask "$1" "$2" -X POST -H 'Content-Type: application/json' -d "$3" "$base/$route"; }

ask 200 '"Response": "Default handler' "$base/"
ask 200 'Server: ResultViewer3D ResultViewer3D/' "$base/"
ask 404 'X-Qvx-Reason: The required handler is not available.' "$base/nonexistent"
ask 415 'X-Qvx-Reason: Unsupported content-encoding of text/plain' -H 'Content-Type: text/plain' -d 'x' "$base/exceptions"
ask 200 '"exceptions": [' "$base/EXCEPTIONS?action.name=PeekLast"
ask 400 'Syntax of request could not be understood by the server.' "$base/exceptions"

json commands 200 '"success": true' '{"action":{"commands":["echo"]}}'
json commands 200 'ProjectHelper_1' '{"action":{"commands":["info","nosuchcommand","info"]}}'
json commands 404 'X-Qvx-Reason: Commands not specified' '{"action":{"commands":[]}}'
json commands 400 'Syntax of request' '{"action":{}}'
ask 200 '"command": "info"' "$base/commands?action.commands=echo%0D%0A%0D%0Ainfo"
ask 200 '"command": "echo"' -d 'action.commands=echo' "$base/commands"

json tokenizer 200 '"brackettype": "round"' '{"action":{"tokenize":["set a (1)"]}}'
json tokenizer 200 '"tokenize": []' '{"action":{"tokenize":[]}}'
json tokenizer 400 'Syntax of request' '{"action":{"tokenize":"x"}}'

json namedobjects 200 '"type": "PhaseListVistar"' '{"action":{"namedobjects":["Phases"]}}'
json namedobjects 200 'Named object does not exist in current registry.' '{"action":{"namedobjects":["Nobody"]}}'
phases=$(sed -n 's/.*"guid": "\({[0-9A-F-]*}\)".*/\1/p' "$out" | head -1)
json namedobjects 200 '"guid": "{' '{"action":{"namedobjects":["Phases"]}}'
phases=$(sed -n 's/.*"guid": "\({[0-9A-F-]*}\)".*/\1/p' "$out" | head -1)
[ -n "$phases" ] || { echo "no identifier of Phases" >&2; exit 1; }

json list 200 '"outputdata": ' "{\"action\":{\"listqueries\":[{\"method\":\"count\",\"guid\":\"$phases\"}]}}"
json list 200 'List index 99 is out of range.' "{\"action\":{\"listqueries\":[{\"method\":\"index\",\"guid\":\"$phases\",\"startindex\":99}]}}"
json list 200 '"type": "Phase"' "{\"action\":{\"listqueries\":[{\"method\":\"sublist\",\"guid\":\"$phases\",\"startindex\":-1}]}}"
phase=$(sed -n 's/.*"guid": "\({[0-9A-F-]*}\)".*/\1/p' "$out" | tail -1)
json members 200 '"commandlinename": ""' '{"action":{"members":[""]}}'
json members 200 '"properties": {' "{\"action\":{\"members\":[\"$phase\"]}}"
json members 400 'Syntax of request' "{\"action\":{\"members\":[\"$phase\",\"$phase\"]}}"
json propertyvalues 200 '"success": true' "{\"action\":{\"propertyvalues\":[\"$phase\"]}}"
json propertyvalues 200 '"success": false' "{\"action\":{\"propertyvalues\":{\"owner\":\"$phase\",\"propertyname\":\"NoSuchProperty\"}}}"
json propertyvalues 400 'Syntax of request' '{"action":{"propertyvalues":[]}}'
json enumeration 200 "\"$phase\"" "{\"action\":{\"enumeration\":[\"$phase\"]}}"
json enumeration 404 'No GUIDs specified' '{"action":{"enumeration":[]}}'

json environment 404 'Incorrect or unspecified action: new' '{"action":{"name":"new"}}'
json environment 404 'No filename specified in request to open project.' '{"action":{"name":"open"}}'
json environment 200 '' '{"action":{"name":"CLOSE"}}'
json namedobjects 404 'No active project' '{"action":{"namedobjects":["Phases"]}}'
ask 200 '' --data-urlencode 'action.name=open' --data-urlencode "action.filename=$PROJECT" "$base/environment"
json namedobjects 200 '"success": true' '{"action":{"namedobjects":["Phases"]}}'
echo "every route answered"
